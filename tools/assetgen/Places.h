// Where the game puts the pieces of its screens and dialogs (screen pixels of the 800 x 600 display),
// and the sizes the generator gives the pictures so that they fit those places. Positions marked
// "game" are the game's own; the rest follow from them as their comments say. data/pictures.tsv
// records the same for every file.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace places {

// ---- intro (screen state 0) ----
constexpr QPoint kIntroAt{158, 149};                 // game: "intro.jpg" and "options.jpg"
// Wide enough for the strip and the Help button (to 648), down to 20 pixels under the message line.
constexpr QSize kIntroSize{500, 440};
constexpr QRect kStrip{207, 282, 401, 118};          // game: playfield (207, 282)-(608, 400), right and bottom excluded
constexpr int kChoiceX0 = 205, kChoicePitch = 101, kChoiceY = 282;  // game: x = 205 + 101 i - 404 page
// A game picture fills its 101-pixel step and the strip's height.
constexpr QSize kChoiceSize{101, 118};
constexpr QPoint kPrevAt{217, 403}, kCaptionAt{330, 403}, kNextAt{480, 403};  // game
// The arrows and the caption share the row from 403 to the buttons at 450.
constexpr QSize kArrowSize{105, 40};
constexpr QSize kCaptionSize{145, 40};
constexpr QPoint kExitAt{220, 450}, kOptionsAt{353, 450}, kHelpAt{528, 450};  // game
constexpr QSize kExitSize{110, 42}, kOptionsSize{160, 42}, kHelpSize{110, 42};
constexpr QRect kMessageLine{219, 527, 373, 43};     // game: (219, 527)-(592, 570)
constexpr QPoint kBannerAt{150, 120};                // game: "12_games.png"
constexpr QSize kBannerSize{190, 62};                // ends above the panel's title

// ---- options (screen state 13), on a panel the size of the intro's ----
constexpr QPoint kSoundSwitchAt{346, 241}, kMusicSwitchAt{346, 281};  // game
constexpr QSize kSwitchSize{108, 34};                // two rows 40 apart, centred on x = 400
constexpr int kSliderLeft = 308, kSliderRight = 484, kSliderTrackY = 329;  // game: 176 pixels, 18 high
constexpr QSize kSliderArrowSize{17, 28};            // drawn at y = 329 - (28 - 18) / 2 = 324
constexpr QPoint kTileSetAt{295, 369}, kLayoutAt{294, 418}, kBackgroundAt{257, 466}, kBackAt{152, 418};  // game
// Each centred on x = 400 (the back button excepted), 42 high in rows 49 apart.
constexpr QSize kTileSetSize{210, 42}, kLayoutSize{212, 42}, kBackgroundSize{286, 42}, kBackSize{130, 42};

// ---- statistics (state 19): centred over the background (x 130..800) ----
constexpr QSize kStatsSize{520, 420};     // text box (w - 60) x 120 at top + 60, list 170 high below it
constexpr QSize kEnterNameSize{356, 146};  // the 296 x 25 entry field at (30, 54), its OK button below
constexpr QSize kStatsOkSize{72, 36};

// ---- load game (state 18): the dialog centred on the board area ----
constexpr QSize kLoadDialogSize{440, 330};  // the 330 x 210 list centred and raised 5; buttons at (275, 275) in it
constexpr QSize kLoadButtonSize{75, 36};
constexpr QSize kListHighlightSize{330, 21};  // one of 10 lines of a 210-pixel list without margins

// ---- time challenge dialog (state 7) ----
constexpr QPoint kTimeDialogAt{295, 120};        // game
constexpr QSize kTimeDialogSize{340, 310};
constexpr QPoint kEasyAt{335, 185}, kMediumAt{335, 235}, kHardAt{335, 285}, kPlayAt{470, 285};  // game
constexpr QSize kDifficultySize{120, 44}, kPlaySize{110, 44};
constexpr QPoint kBigClockAt{475, 205};          // game
constexpr QSize kBigClockSize{100, 72};
constexpr QPoint kCheckBoxAt{554, 384};          // game
constexpr QSize kCheckBoxSize{22, 22};

// ---- puzzle selection (state 12) ----
constexpr QPoint kPuzzleAt{88, 1};               // game
constexpr int kChoiceLeft = 129, kChoiceTop = 145, kChoiceDX = 54, kChoiceDY = 71;  // game
constexpr QSize kPuzzleChoiceSize{44, 54};
constexpr QPoint kMarkerOffset{-9, -8};          // game: marker at (120, 137) for choice (129, 145)
constexpr QSize kMarkerSize{62, 72};             // the choice plus 9 each side, 8 above and 10 below
constexpr QPoint kPuzzleLayoutAt{9, 300};        // game
constexpr QPoint kPuzzlePlayAt{9, 464}, kPuzzleExitAt{9, 512};  // game
constexpr QSize kPuzzleButtonSize{112, 42};      // as wide as the layout picture above them
constexpr QSize kPuzzleEndSize{390, 200};        // as wide as the end-of-game pictures
constexpr QSize kPuzzleEndButtonSize{120, 40};   // centred on the picture, then 100 left or right and 40 down

// ---- instructions (state 14) ----
constexpr QPoint kPageAt{26, 57};                // game
constexpr QSize kPageSize{748, 490};             // to 774 x 547, above the buttons at y = 553
constexpr QPoint kNextPageAt{662, 553};          // game; Previous stands 10 pixels left of it
constexpr QSize kPageButtonSize{110, 40};
constexpr QPoint kMenuAt{55, 13};                // game
constexpr QSize kMenuSize{100, 36};
constexpr QRect kHomeLink{279, 266, 351, 28};    // game: (279, 266)-(630, 294) on the last page

// ---- main screen additions of the variations ----
constexpr QSize kMainButton{96, 42};
constexpr QPoint kHolderAt{35, 151};             // game: the spare holder (a tile picture)
constexpr QPoint kLockOffset{16, -6};            // game: the lock at the holder + (16, -6)
constexpr QSize kLockSize{26, 32};               // small, so the held tile's face shows below it

}  // namespace places
