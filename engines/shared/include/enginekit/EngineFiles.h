// Picture names and picture files as both engines read them. A file that cannot be read is handed to
// `report` with its name and the reason, and answers nothing.
#pragma once

#include <optional>

#include "common/LuString.h"
#include "imagetools/ImageFiles.h"

namespace ENGINEKIT {

using ReportFn = void (*)(const LuString& text);

// A picture's name as the game gives it ("tiles\\tile01.bmp") turned into a path: relative names are
// taken below the data folder's "Pictures" folder.
LuString GraphicsFilename(const char* name);

std::optional<LuBmpImage> ReadBmpPicture(const LuString& path, ReportFn report);
// An 8-bit BMP whose bytes are opacities, of whatever size the file has.
std::optional<LuAlphaMask> ReadMaskPicture(const LuString& path, ReportFn report);

}  // namespace ENGINEKIT
