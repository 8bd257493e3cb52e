// Feeds arbitrary bytes to the player-file reader. Whatever the input it must not fail; it refuses
// exactly the files that are binary or too large (and never saves those); what it accepts keeps its
// name and progress through a rewrite, and a progress string put reads back after one.
#include "gameapp/Players.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    LuPlayerFile player;
    const bool accepted = player.Parse(input, "fuzz.plr");
    const bool binary = input.find('\0') != std::string_view::npos;
    if (accepted != (!binary && size <= GAMEAPP::kMaxPlayerFileBytes)) std::abort();
    if (!accepted) {
        if (player.Error().empty() || player.Valid()) std::abort();
        return 0;
    }

    // A slice of the input as a progress key and value.
    const std::string_view key = input.substr(0, size / 2), value = input.substr(size / 2);
    const LuString name = player.Name();
    const LuString before = player.Progress(LuString(key));

    LuPlayerFile again;
    if (!again.Parse(player.Ini().Text(), "fuzz.plr")) std::abort();
    if (again.Name() != name || again.Progress(LuString(key)) != before) std::abort();

    again.SetProgress(LuString(key), LuString(value));
    LuPlayerFile third;
    if (!third.Parse(again.Ini().Text(), "fuzz.plr")) std::abort();
    if (third.Progress(LuString(key)) != again.Progress(LuString(key))) std::abort();
    if (third.Name() != again.Name()) std::abort();
    third.ClearHistory();
    if (!third.Progress(LuString(key)).empty()) std::abort();
    return 0;
}
