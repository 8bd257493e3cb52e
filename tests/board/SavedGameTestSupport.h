// Test support for the variations' saved-game data: the game outside the board, and a fixture that
// saves to a slot, lets the test damage the file, and loads it back through the real loader.
#pragma once

#include <vector>
#include <functional>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

#include "BoardTestSupport.h"
#include "board/SavedGames.h"
#include "common/Files.h"

namespace BOARD::TESTING {

class SavedFields final : public ISAVEDGAMEHOST {
public:
    explicit SavedFields(const char* name) : name_(name) {}
    LuString GameTypeName() const override { return name_; }
    SAVED_CHOICES Choices() const override { return {}; }
    bool ChoicesValid(const SAVED_CHOICES&) const override { return true; }
    void ApplyChoices(const SAVED_CHOICES&) override {}
    void ClearRedrawQueue() override {}
    void KeepPictures() override {}
    void PlayGameMusic(int) override {}

private:
    LuString name_;
};

// Saves go to the test user's folder; each fixture starts without saved games of its type.
struct SaveFixture : GameFixture {
    explicit SaveFixture(const char* typeName) : fields(typeName) {
        std::filesystem::remove_all(static_cast<const std::string&>(COMMON::UserDir() + "Saved Games"));
        // Every save a second later than the one before, so that each has a description of its own.
        saves.SetClock([this] {
            std::tm when{};
            when.tm_year = 126;
            when.tm_mday = 1;
            when.tm_sec = savesMade % 60;
            return when;
        });
    }

    // Saves through the installed hook; answers the slot's bytes and the save's description.
    std::string SaveAndRead(LuString& description) {
        std::string bytes;
        EXPECT_TRUE(saves.SaveGame());
        lastSlot = savesMade++ % 10;
        EXPECT_TRUE(COMMON::ReadFile(saves.SlotFile(lastSlot), bytes));
        description = saves.DefaultDescription();
        return bytes;
    }
    // Puts the bytes in the last save's slot and loads it by its description, as the player would.
    bool LoadFromSlot(const LuString& description, const std::string& bytes) {
        EXPECT_TRUE(COMMON::WriteFileAtomic(saves.SlotFile(lastSlot), bytes));
        host.Clear();
        return saves.LoadGame(description);
    }
    // Every record of the board, with N: what a load may change on the board.
    std::string BoardBytes() const {
        SaveWriter out;
        for (const ROVIZ_TILE& t : board.Tiles()) out.PutTile(t);
        out.PutInt32(board.Count());
        return out.Bytes();
    }

    // A damaged copy of a saved game, and the reason the trace must give for refusing it.
    struct DAMAGED {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Loads each damaged file into a game that moved on since the save (`moveOn`): each is refused with
    // the player's message and its reason in the trace, the board stays as it was, and `unchanged`
    // checks the game's own state.
    void ExpectEachRefused(const LuString& description, const std::vector<DAMAGED>& cases,
                           const std::function<void()>& moveOn, const std::function<void()>& unchanged) {
        for (const DAMAGED& c : cases) {
            SCOPED_TRACE(c.what);
            moveOn();
            const std::string before = BoardBytes();
            EXPECT_FALSE(LoadFromSlot(description, c.bytes));
            EXPECT_EQ(host.messages, (std::vector<LuString>{"Error loading file from disk"}));
            EXPECT_EQ(BoardBytes(), before);
            unchanged();
            EXPECT_TRUE(std::any_of(host.traces.begin(), host.traces.end(),
                                    [&](const LuString& t) { return t.find(c.reason) != LuString::npos; }));
        }
    }

    SavedFields fields;
    SavedGames saves{game, fields, host};
    int savesMade = 0;
    int lastSlot = 0;
};

}  // namespace BOARD::TESTING
