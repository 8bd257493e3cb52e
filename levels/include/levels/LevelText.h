// The level map's reading of its ini-format files (level files, the image catalogue, piece files):
// the ini library accepts any text, so the level map first checks that every line means something and
// that the values it reads as numbers are numbers. A refused file is named with its line and reason.
#pragma once

#include "common/Inifile.h"
#include "common/LuString.h"

#include <string_view>
#include <vector>

namespace LATTRA {

// Which keys hold numbers depends on the kind of file.
enum class FILE_KIND { Level, Catalogue, Piece };

struct TEXT_PROBLEM {
    int line = 0;  // 1-based
    LuString reason;
};

// Every problem of `text`, in line order: a line that is neither blank, a comment (";" or "#"), a
// section header "[name]" nor "key=value"; a header without its "]" or without a name; a NUL byte;
// and, for level files and the catalogue, a value that must be a whole number and is not one.
std::vector<TEXT_PROBLEM> CheckIniText(std::string_view text, FILE_KIND kind);

// How a file turned out.
enum class READ_RESULT { Read, Missing, Refused };

// Reads `path` (through the path helper) into `ini`. A missing file gives an empty ini whose path is
// set (so that it can be written later) and Missing. A file that cannot be read or that has problems
// gives an empty ini, Refused and `error` = "<what> \"<path>\" refused, line <n>: <reason>" (the first
// problem, with the number of further ones); that ini has no path, so a later save cannot overwrite the
// refused file.
READ_RESULT ReadIniFile(std::string_view path, FILE_KIND kind, LuInifile& ini, LuString& error);

// The whole-number rule of the checks: optional blanks, an optional sign, decimal digits (or "0x" and
// hexadecimal digits), within 32 bits.
bool IsWholeNumber(std::string_view text);

}  // namespace LATTRA
