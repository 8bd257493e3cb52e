// Where the game draws the pieces of its screens and dialogs, in pixels of the 800 x 600 display.
//
// The one record of these positions: the game places its sprites and hit areas here, the data
// generator draws each picture for its place (and keeps the sizes it chooses in its own Places.h),
// and the picture tests check that every generated picture fits the place given here. Plain numbers,
// no toolkit types: each side converts to its own point and rectangle types.
//
// Index: display and board area · intro · options · time challenge · puzzle selection ·
// instructions · main screen column.
#pragma once

namespace PLACES {

struct Point {
    int x;
    int y;
};

struct Size {
    int width;
    int height;
};

// Right and bottom excluded, as the game's own rectangles: (left, top)-(right, bottom) holds
// right - left by bottom - top pixels.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
};

constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// ---- display and board area ----
constexpr Size kScreen{800, 600};
// Right of the button column; the statistics, the load dialog and the end-of-game pictures are
// centred on it.
constexpr Rect kBoardArea{130, 0, 800, 600};
constexpr Point kBoardAreaCentre{(kBoardArea.left + kBoardArea.right) / 2, (kBoardArea.top + kBoardArea.bottom) / 2};

// ---- intro ----
// The panel (intro.jpg); the options screen puts its panel (options.jpg) at the same place.
constexpr Point kIntroPanelAt{158, 149};
// The playfield the game pictures scroll in and are clipped to.
constexpr Rect kIntroStrip{207, 282, 608, 400};
// Game picture i of page p stands at x = kIntroChoiceX + kIntroChoicePitch * i - kIntroPageWidth * p,
// at the strip's top; a page turn moves every picture by kIntroPageWidth.
constexpr int kIntroChoiceX = 205;
constexpr int kIntroChoicePitch = 101;
constexpr int kIntroPageWidth = 404;
constexpr int kIntroChoiceY = kIntroStrip.top;
constexpr Point kIntroPreviousAt{217, 403};
constexpr Point kIntroCaptionAt{330, 403};  // the "more games" caption between the arrows
constexpr Point kIntroNextAt{480, 403};
constexpr Point kIntroExitAt{220, 450};
constexpr Point kIntroOptionsAt{353, 450};
constexpr Point kIntroHelpAt{528, 450};
// The message line of the intro and of the options, on their panel.
constexpr Rect kPanelMessageLine{219, 527, 592, 570};
// The "12 games" banner over the panel's corner, shown for the first seconds.
constexpr Point kIntroBannerAt{150, 120};

// ---- options (on the intro's panel) ----
constexpr Point kSoundSwitchAt{346, 241};
constexpr Point kMusicSwitchAt{346, 281};
// The volume groove: the arrow's middle runs from left (volume 0) to right (volume 100), and the
// arrow is centred on the groove's height.
constexpr Rect kVolumeGroove{308, 329, 484, 347};
constexpr Point kTileSetButtonAt{295, 369};
constexpr Point kLayoutButtonAt{294, 418};
constexpr Point kBackgroundButtonAt{257, 466};
constexpr Point kOptionsBackAt{152, 418};  // partly off the panel, left of the layout button
// Shown only over a game: "Replay this deal" right of the tile-set button (when the board has a deal
// number), "Play deal number" right of the layout button.
constexpr Point kReplayDealAt{516, 369};
constexpr Point kDealNumberAt{516, 418};

// ---- time challenge dialog ----
constexpr Point kTimeDialogAt{295, 120};
constexpr Point kEasyAt{335, 185};
constexpr Point kMediumAt{335, 235};
constexpr Point kHardAt{335, 285};
constexpr Point kTimePlayAt{470, 285};
constexpr Point kBigClockAt{475, 205};
constexpr Point kCheckBoxAt{554, 384};
constexpr Point kTimeOutAt{270, 118};  // the picture shown when the clock runs out

// ---- puzzle selection ----
constexpr Point kPuzzlePanelAt{88, 1};  // reaches the screen's right and bottom edges
// Choice k of a series (10 columns, 5 rows) stands at kPuzzleChoiceAt + (k % 10, k / 10) steps.
constexpr Point kPuzzleChoiceAt{129, 145};
constexpr Point kPuzzleChoiceStep{54, 71};
constexpr int kPuzzleColumns = 10;
constexpr int kPuzzleRows = 5;
constexpr Point kPuzzleMarkerOffset{-9, -8};  // the marker's corner from its choice's
constexpr Point kPuzzleLayoutAt{9, 300};      // the series' layout picture
constexpr int kPuzzleLayoutBorder = 5;        // its frame stands this far out on every side
constexpr Point kPuzzlePlayAt{9, 464};
constexpr Point kPuzzleExitAt{9, 512};
// The end-of-series pictures: centred on the board area horizontally, their top at this height; their
// two buttons are centred on the picture, then moved this far left and right, and down.
constexpr int kPuzzleEndTop = 118;
constexpr Point kPuzzleEndButtonShift{100, 40};

// ---- instructions ----
constexpr Point kPageAt{26, 57};
constexpr Point kNextPageAt{662, 553};
constexpr int kPreviousPageGap = 10;  // Previous ends this many pixels left of Next
constexpr Point kMenuAt{55, 13};
// The link to the manual on the book's last page.
constexpr Rect kHomeLink{279, 266, 630, 294};

// ---- main screen column (the variations' additions) ----
constexpr Point kSpareButtonAt{9, 66};  // the spare and the zap button
constexpr Point kColumnFlipAt{9, 42};
constexpr int kToolButtonX = 4;    // the tool game's six buttons
constexpr int kToolCounterX = 104;  // and where their counters are printed
// Tool button i (hint, shuffle, flip, easy pick, clone, swap) at y = kToolButtonTop + i * kToolButtonStep;
// its counter's text at kToolCounterDown below the button's top.
constexpr int kToolButtonTop = 18;
constexpr int kToolButtonStep = 46;
constexpr int kToolCounterDown = 12;
constexpr Point kHolderAt{35, 151};  // the spare holder: a tile picture
constexpr Point kLockOffset{16, -6};  // the lock over the holder, from the holder's corner
// The zapper's ten lights: two columns 26 apart, rows 24 apart.
constexpr Point kZapLightsAt{35, 165};
constexpr Size kZapLightStep{26, 24};

}  // namespace PLACES
