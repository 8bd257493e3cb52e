// The game's screen places as Qt values, and the sizes the generator gives the pictures so that they
// fit those places. The positions themselves are the game's (places/ScreenPlaces.h, shared with the
// game and the picture tests); only the sizes are chosen here. data/pictures.tsv records the same for
// every file.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "places/ScreenPlaces.h"

namespace places {

constexpr QPoint ToQt(PLACES::Point p) { return QPoint(p.x, p.y); }
// QRect keeps x, y, width and height, so the game's excluded right and bottom come out as width and height.
constexpr QRect ToQt(PLACES::Rect r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// ---- intro ----
constexpr QPoint kIntroAt = ToQt(PLACES::kIntroPanelAt);  // "intro.jpg" and "options.jpg"
// Wide enough for the strip and the Help button (to 648), down to 20 pixels under the message line.
constexpr QSize kIntroSize{500, 440};
constexpr QRect kStrip = ToQt(PLACES::kIntroStrip);
constexpr int kChoiceX0 = PLACES::kIntroChoiceX, kChoicePitch = PLACES::kIntroChoicePitch, kChoiceY = PLACES::kIntroChoiceY;
constexpr int kPageWidth = PLACES::kIntroPageWidth;
// A game picture fills its 101-pixel step and the strip's height.
constexpr QSize kChoiceSize{101, 118};
constexpr QPoint kPrevAt = ToQt(PLACES::kIntroPreviousAt), kCaptionAt = ToQt(PLACES::kIntroCaptionAt),
                 kNextAt = ToQt(PLACES::kIntroNextAt);
// The arrows and the caption share the row from 403 to the buttons at 450.
constexpr QSize kArrowSize{105, 40};
constexpr QSize kCaptionSize{145, 40};
constexpr QPoint kExitAt = ToQt(PLACES::kIntroExitAt), kOptionsAt = ToQt(PLACES::kIntroOptionsAt),
                 kHelpAt = ToQt(PLACES::kIntroHelpAt);
constexpr QSize kExitSize{110, 42}, kOptionsSize{160, 42}, kHelpSize{110, 42};
constexpr QRect kMessageLine = ToQt(PLACES::kPanelMessageLine);
constexpr QPoint kBannerAt = ToQt(PLACES::kIntroBannerAt);  // "12_games.png"
constexpr QSize kBannerSize{190, 62};                      // ends above the panel's title

// ---- options, on a panel the size of the intro's ----
constexpr QPoint kSoundSwitchAt = ToQt(PLACES::kSoundSwitchAt), kMusicSwitchAt = ToQt(PLACES::kMusicSwitchAt);
constexpr QSize kSwitchSize{108, 34};  // two rows 40 apart, centred on x = 400
constexpr int kSliderLeft = PLACES::kVolumeGroove.left, kSliderRight = PLACES::kVolumeGroove.right;
constexpr int kSliderTrackY = PLACES::kVolumeGroove.top, kSliderTrackHeight = PLACES::kVolumeGroove.Height();
constexpr QSize kSliderArrowSize{17, 28};  // drawn at y = 329 - (28 - 18) / 2 = 324
constexpr QPoint kTileSetAt = ToQt(PLACES::kTileSetButtonAt), kLayoutAt = ToQt(PLACES::kLayoutButtonAt),
                 kBackgroundAt = ToQt(PLACES::kBackgroundButtonAt), kBackAt = ToQt(PLACES::kOptionsBackAt);
// Each centred on x = 400 (the back button excepted), 42 high in rows 49 apart.
constexpr QSize kTileSetSize{210, 42}, kLayoutSize{212, 42}, kBackgroundSize{286, 42}, kBackSize{130, 42};
// The deal buttons end where the intro's Help button ends (x = 638), inside the panel's gilt line.
constexpr QPoint kReplayDealAt = ToQt(PLACES::kReplayDealAt), kDealNumberAt = ToQt(PLACES::kDealNumberAt);
constexpr QSize kReplayDealSize{122, 42}, kDealNumberSize{122, 42};

// The statistics, the load dialog and the end-of-game pictures are centred on the board area.
constexpr QPoint kBoardAreaCentre = ToQt(PLACES::kBoardAreaCentre);

// ---- statistics ----
constexpr QSize kStatsSize{520, 420};     // text box (w - 60) x 120 at top + 60, list 170 high below it
constexpr QSize kEnterNameSize{356, 146};  // the 296 x 25 entry field at (30, 54), its OK button below
constexpr QSize kStatsOkSize{72, 36};

// ---- load game ----
constexpr QSize kLoadDialogSize{440, 330};  // the 330 x 210 list centred and raised 5; buttons at (275, 275) in it
constexpr QSize kLoadButtonSize{75, 36};
constexpr QSize kListHighlightSize{330, 21};  // one of 10 lines of a 210-pixel list without margins

// ---- time challenge dialog ----
constexpr QPoint kTimeDialogAt = ToQt(PLACES::kTimeDialogAt);
constexpr QSize kTimeDialogSize{340, 310};
constexpr QPoint kEasyAt = ToQt(PLACES::kEasyAt), kMediumAt = ToQt(PLACES::kMediumAt), kHardAt = ToQt(PLACES::kHardAt),
                 kPlayAt = ToQt(PLACES::kTimePlayAt);
constexpr QSize kDifficultySize{120, 44}, kPlaySize{110, 44};
constexpr QPoint kBigClockAt = ToQt(PLACES::kBigClockAt);
constexpr QSize kBigClockSize{100, 72};
constexpr QPoint kCheckBoxAt = ToQt(PLACES::kCheckBoxAt);
constexpr QSize kCheckBoxSize{22, 22};
constexpr QPoint kTimeOutAt = ToQt(PLACES::kTimeOutAt);

// ---- puzzle selection ----
constexpr QPoint kPuzzleAt = ToQt(PLACES::kPuzzlePanelAt);
constexpr int kChoiceLeft = PLACES::kPuzzleChoiceAt.x, kChoiceTop = PLACES::kPuzzleChoiceAt.y;
constexpr int kChoiceDX = PLACES::kPuzzleChoiceStep.x, kChoiceDY = PLACES::kPuzzleChoiceStep.y;
constexpr QSize kPuzzleChoiceSize{44, 54};
constexpr QPoint kMarkerOffset = ToQt(PLACES::kPuzzleMarkerOffset);  // marker at (120, 137) for choice (129, 145)
constexpr QSize kMarkerSize{62, 72};  // the choice plus 9 each side, 8 above and 10 below
constexpr QPoint kPuzzleLayoutAt = ToQt(PLACES::kPuzzleLayoutAt);
constexpr QPoint kLayoutBorderOffset{PLACES::kPuzzleLayoutBorder, PLACES::kPuzzleLayoutBorder};
constexpr QPoint kPuzzlePlayAt = ToQt(PLACES::kPuzzlePlayAt), kPuzzleExitAt = ToQt(PLACES::kPuzzleExitAt);
constexpr QSize kPuzzleButtonSize{112, 42};     // as wide as the layout picture above them
constexpr QSize kPuzzleEndSize{390, 200};       // as wide as the end-of-game pictures
constexpr QSize kPuzzleEndButtonSize{120, 40};  // centred on the picture, then 100 left or right and 40 down
constexpr QPoint kPuzzleEndButtonShift = ToQt(PLACES::kPuzzleEndButtonShift);
constexpr int kPuzzleEndTop = PLACES::kPuzzleEndTop;

// ---- instructions ----
constexpr QPoint kPageAt = ToQt(PLACES::kPageAt);
constexpr QSize kPageSize{748, 490};  // to 774 x 547, above the buttons at y = 553
constexpr QPoint kNextPageAt = ToQt(PLACES::kNextPageAt);
constexpr int kPreviousPageGap = PLACES::kPreviousPageGap;
constexpr QSize kPageButtonSize{110, 40};
constexpr QPoint kMenuAt = ToQt(PLACES::kMenuAt);
constexpr QSize kMenuSize{100, 36};
constexpr QRect kHomeLink = ToQt(PLACES::kHomeLink);  // on the last page

// ---- main screen additions of the variations ----
constexpr QSize kMainButton{96, 42};
constexpr QPoint kSpareButtonAt = ToQt(PLACES::kSpareButtonAt), kColumnFlipAt = ToQt(PLACES::kColumnFlipAt);
constexpr int kToolButtonX = PLACES::kToolButtonX, kToolCounterX = PLACES::kToolCounterX;
constexpr QPoint kHolderAt = ToQt(PLACES::kHolderAt);  // the spare holder (a tile picture)
constexpr QPoint kLockOffset = ToQt(PLACES::kLockOffset);
constexpr QSize kLockSize{26, 32};  // small, so the held tile's face shows below it

}  // namespace places
