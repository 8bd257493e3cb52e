// Names of the game types.
#include "board/GameType.h"

#include <cstddef>

namespace BOARD {

const char* GameTypeName(int32_t type, bool wildcard) {
    static const char* const kNames[kGameTypeCount] = {
        "EASY_MATCH", "MAHJONGG_STRICT", "MAHJONGG_MEDIUM", "MAHJONGG_EASY", "TOOL",        "MEMORY",
        "SPARES",     "TIME_CHALLENGE",  "COLUMN_FLIPPER",  "ZAPPER",        "PUZZLE_GAME",
    };
    if (type < 0 || type >= kGameTypeCount) return "";
    if (type == static_cast<int32_t>(GameType::Tool) && wildcard) return "WILDCARD";
    return kNames[type];
}

std::array<const char*, kGameTypeCount + 1> AllGameTypeNames() {
    std::array<const char*, kGameTypeCount + 1> names{};
    for (int32_t type = 0; type < kGameTypeCount; ++type) {
        names[static_cast<std::size_t>(type)] = GameTypeName(type, false);
    }
    names[kGameTypeCount] = GameTypeName(static_cast<int32_t>(GameType::Tool), true);
    return names;
}

}  // namespace BOARD
