// The table of screens: which screen object serves each application state.
#pragma once

#include <memory>

#include "app/Screen.h"

// How many state numbers the table of screens covers: the fixed states and every game's.
unsigned ScreenStateCount();
// The screen of `state`, or null for a state the game does not use.
std::unique_ptr<RovizScreen> MakeScreen(Roviz& game, unsigned state);
