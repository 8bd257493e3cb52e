// Reading numbers and flags from ini values; shared by the ini file and the settings store.
#pragma once

#include <cstdint>
#include <string_view>

namespace COMMON::detail {

// Decimal with an optional sign, or hexadecimal with 0x, fitting 32 bits (a negative number wraps as a
// DWORD does). False for anything else, trailing junk included. Blanks around the text are allowed.
bool ParseDword(std::string_view text, uint32_t& number);
// "1", "true", "yes", "on" / "0", "false", "no", "off" (any case); false for anything else.
bool ParseFlag(std::string_view text, bool& flag);

}  // namespace COMMON::detail
