// The game types' records and names.
#include "board/GameType.h"

#include <cstddef>

namespace BOARD {
namespace {

// The table is indexed by the stored value: a row out of place would rename a player's files.
constexpr bool RowsInOrder() {
    for (int32_t type = 0; type < kGameTypeCount; ++type) {
        if (static_cast<int32_t>(kGameTypes[type].type) != type) return false;
    }
    return true;
}
static_assert(RowsInOrder(), "kGameTypes must list the types in the order of their stored values");

}  // namespace

const GAME_TYPE_TRAITS* GameTypeTraits(int32_t type) {
    if (type < 0 || type >= kGameTypeCount) return nullptr;
    return &kGameTypes[type];
}

const char* GameTypeName(int32_t type, bool wildcard) {
    const GAME_TYPE_TRAITS* traits = GameTypeTraits(type);
    if (!traits) return "";
    if (traits->type == GameType::Tool && wildcard) return kWildcardName;
    return traits->name;
}

std::array<const char*, kGameTypeCount + 1> AllGameTypeNames() {
    std::array<const char*, kGameTypeCount + 1> names{};
    for (int32_t type = 0; type < kGameTypeCount; ++type) names[static_cast<std::size_t>(type)] = kGameTypes[type].name;
    names[kGameTypeCount] = kWildcardName;
    return names;
}

}  // namespace BOARD
