// Everything of the common library in one include.
#pragma once

#include "common/Events.h"
#include "common/Files.h"
#include "common/Geometry.h"
#include "common/Inifile.h"
#include "common/Lists.h"
#include "common/LuString.h"
#include "common/MathUtil.h"
#include "common/Random.h"
#include "common/Registry.h"
#include "common/WinApp.h"
