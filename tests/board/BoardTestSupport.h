// Test support for the board: a host that records what the board asked of it, and a way to lay out a
// small board cell by cell.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "TurtleLayout.h"
#include "board/BoardGame.h"
#include "common/LuString.h"

namespace BOARD::TESTING {

// Records every call as one line of text ("sound Tile Matched.tgw", "redraw 130,40,198,118", "flip").
// Traces go to a list of their own.
class RecordingHost final : public IBOARDHOST {
public:
    void RedrawArea(const LuRect& a) override {
        Log(LuString::format("redraw %d,%d,%d,%d", a.left, a.top, a.right, a.bottom));
    }
    void QueueRedraw(int index) override { Log(LuString::format("queue %d", index)); }
    void Flip() override { Log("flip"); }
    void RefreshStatus() override { Log("status"); }
    void PlaySound(const char* name) override { Log(std::string("sound ") + name); }
    void StopMusic() override { Log("stop music"); }
    void StartRemovalSprites(const ROVIZ_TILE& a, const ROVIZ_TILE& b) override {
        Log(LuString::format("sprites %d,%d,%d %d,%d,%d", a.x, a.y, a.face, b.x, b.y, b.face));
    }
    void ShowShuffleHighlight(bool show) override { Log(show ? "highlight on" : "highlight off"); }
    void EnableButton(BoardButton b, bool on) override {
        static const char* const kNames[] = {"shuffle", "hint", "undo", "redo"};
        Log(std::string("button ") + kNames[static_cast<int>(b)] + (on ? " on" : " off"));
    }
    // With a history attached, the game's undo calls reach it as they do in the game.
    void PushUndo() override {
        Log("push undo");
        if (history) history->PushUndo();
    }
    void ClearUndo() override {
        Log("clear undo");
        if (history) history->ClearUndo();
    }
    bool KeepsHistoryAtGameOver() const override { return keepsHistory; }
    bool QualifiesForBestTimes() override {
        Log("qualifies?");
        return qualifies;
    }
    void PostStatisticsButton() override { Log("post statistics"); }
    void RecordGame() override { Log("record game"); }
    void UncountLoss() override { Log("uncount loss"); }
    void ErrorMessage(const LuString& text) override {
        Log("message " + text);
        messages.push_back(text);
    }
    uint32_t Ticks() const override { return ticks; }
    void Trace(const LuString& text) override { traces.push_back(text); }

    void Log(const std::string& line) { events.push_back(line); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(events.begin(), events.end(), line));
    }
    bool Has(const std::string& line) const { return Count(line) > 0; }
    int CountPrefix(const std::string& prefix) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    // Position of the first occurrence, or -1.
    int IndexOf(const std::string& line) const {
        auto it = std::find(events.begin(), events.end(), line);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
    void Clear() {
        events.clear();
        traces.clear();
        messages.clear();
    }

    std::vector<std::string> events;
    std::vector<LuString> traces;
    std::vector<LuString> messages;
    UndoHistory* history = nullptr;
    bool keepsHistory = false;
    bool qualifies = false;
    uint32_t ticks = 0;
};

// A tile for a hand-made board: grid cell in half-tile units, height, face, removed.
struct Cell {
    int gx = 0;
    int gy = 0;
    int z = 1;
    int face = 0;
    bool removed = false;
};

// Puts the cells on the board as records 0.. in the given order, with the pixel positions a layout
// would give them, and makes them the whole layout.
inline void PlaceCells(RovizBoard& board, const std::vector<Cell>& list) {
    for (int i = 0; i < kMaxTiles; ++i) board.Tiles()[i] = ROVIZ_TILE{};
    for (size_t i = 0; i < list.size(); ++i) {
        const Cell& c = list[i];
        ROVIZ_TILE& t = board.Tile(static_cast<int>(i));
        t.x = 130 + 21 * c.gx + 6 * (c.z - 1);
        t.y = 40 + 27 * c.gy - 6 * (c.z - 1);
        t.z = c.z;
        t.x_tilepos = 100 + c.gx;
        t.y_tilepos = 100 + c.gy;
        t.face = c.face;
        t.removed = c.removed;
    }
    BoardLayout layout;
    layout.count = static_cast<int>(list.size());
    layout.layerStart = {layout.count, layout.count, layout.count, layout.count};
    board.SetLayout(layout);
}

// A board game over a recording host, with the turtle's parameters ready.
struct GameFixture {
    GameFixture() { SetTurtleParameters(params); }
    RecordingHost host;
    MapParameters params;
    BoardGame game{host, params};
    RovizBoard& board = game.Board();
    BoardPlay& play = game.Play();

    bool LoadTurtle() { return LoadPlaces(game.Loader(), TurtlePlaces()); }
    // A point inside the tile's face that hits this very tile, or {-1, -1}.
    std::array<int, 2> ClickPoint(int index) const {
        const ROVIZ_TILE& t = board.Tile(index);
        for (int py = t.y + 1; py < t.y + kFaceHeight; py += 4) {
            for (int px = t.x + kSideEdge + 1; px < t.x + kSideEdge + kFaceWidth; px += 4) {
                int hit = -1;
                if (board.TileAt(px, py, hit) && hit == index) return {px, py};
            }
        }
        return {-1, -1};
    }
    void Click(int index) {
        const auto p = ClickPoint(index);
        play.ClickTile(p[0], p[1]);
    }
};

}  // namespace BOARD::TESTING
