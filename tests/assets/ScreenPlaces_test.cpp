// The pictures of the screens and dialogs against the places the game draws them (places/ScreenPlaces.h):
// every piece lies inside what it belongs to (the screen, the intro panel, a dialog), pieces of one
// screen do not overlap, and the text areas and controls the game puts on a picture fit it. Sizes are
// read from the generated files, so a picture redrawn at another size, or a place moved so that its
// picture no longer fits, fails here.
#include <gtest/gtest.h>

#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "ImageFiles.h"
#include "places/ScreenPlaces.h"

namespace {

using namespace PLACES;

// One frame of a picture of cols x rows frames.
QSize Frame(const std::string& path, int cols = 1, int rows = 1) {
    const ImageHeader h = ReadImageHeader(std::string(std::getenv("SORVALY_DATA_DIR")) + "/Pictures/" + path);
    EXPECT_EQ(h.problem, "") << path;
    EXPECT_EQ(h.width % cols, 0) << path;
    EXPECT_EQ(h.height % rows, 0) << path;
    return QSize(h.width / cols, h.height / rows);
}

QPoint Q(Point p) { return QPoint(p.x, p.y); }
// The game's rectangles exclude their right and bottom edges; QRect keeps width and height.
QRect Q(Rect r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
QRect At(Point p, QSize size) { return QRect(Q(p), size); }

struct Piece {
    const char* name;
    QRect rect;
};

// Every piece inside `within`, and no two pieces overlapping.
void ExpectLaidOut(const QRect& within, const std::vector<Piece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(within.contains(pieces[i].rect)) << pieces[i].name << " leaves its place";
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_FALSE(pieces[i].rect.intersects(pieces[j].rect)) << pieces[i].name << " overlaps " << pieces[j].name;
        }
    }
}

const QRect kDisplay(0, 0, kScreen.width, kScreen.height);

// A picture of `size` centred on the board area, as the statistics and the load dialog are.
QRect CentredOnBoard(QSize size) {
    return QRect(QPoint(kBoardAreaCentre.x - size.width() / 2, kBoardAreaCentre.y - size.height() / 2), size);
}

TEST(ScreenPlaces, IntroPiecesFitThePanelAndEachOther) {
    const QRect panel = At(kIntroPanelAt, Frame("intro/intro.jpg"));
    EXPECT_TRUE(kDisplay.contains(panel));
    ExpectLaidOut(panel, {
                             {"strip", Q(kIntroStrip)},
                             {"previous page", At(kIntroPreviousAt, Frame("intro/btn_prev.jpg", 1, 3))},
                             {"caption", At(kIntroCaptionAt, Frame("intro/big_arrows_text.png"))},
                             {"next page", At(kIntroNextAt, Frame("intro/btn_next.jpg", 1, 3))},
                             {"exit", At(kIntroExitAt, Frame("intro/btn_exit.jpg", 1, 3))},
                             {"options", At(kIntroOptionsAt, Frame("intro/btn_options.jpg", 1, 3))},
                             {"help", At(kIntroHelpAt, Frame("intro/btn_help.jpg", 1, 3))},
                             {"message line", Q(kPanelMessageLine)},
                         });
    // The game pictures stand one pitch apart along the strip: a picture that is narrower leaves gaps,
    // a wider or taller one is cut by the strip.
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(Frame("intro/animgame" + std::to_string(n) + ".png", 5, 1), QSize(kIntroChoicePitch, kIntroStrip.Height())) << n;
    }
    // A page turn brings the next four pictures to where the first four stood, and four fill the strip.
    EXPECT_EQ(kIntroPageWidth, 4 * kIntroChoicePitch);
    EXPECT_LE(kIntroChoiceX, kIntroStrip.left);
    EXPECT_GE(kIntroChoiceX + kIntroPageWidth, kIntroStrip.right);
    // The banner sits over the panel's corner and on the screen.
    const QRect banner = At(kIntroBannerAt, Frame("intro/12_games.png"));
    EXPECT_TRUE(kDisplay.contains(banner));
    EXPECT_TRUE(banner.intersects(panel));
}

TEST(ScreenPlaces, OptionsPiecesFitThePanelAndEachOther) {
    const QRect panel = At(kIntroPanelAt, Frame("options/options.jpg"));
    EXPECT_EQ(panel, At(kIntroPanelAt, Frame("intro/intro.jpg"))) << "the options share the intro's message line";
    const QSize arrow = Frame("options/volumeSlider.bmp");
    // The arrow runs from volume 0 to 100 over the slider area, centred on the groove's height.
    const int top = kVolumeGroove.top - (arrow.height() - kVolumeGroove.Height()) / 2;
    const QRect slider(QPoint(kVolumeGroove.left - arrow.width() / 2, top),
                       QPoint(kVolumeGroove.right + arrow.width() / 2 - 1, top + arrow.height() - 1));
    ExpectLaidOut(panel, {
                             {"sound switch", At(kSoundSwitchAt, Frame("options/animSoundOnOff.jpg", 1, 2))},
                             {"music switch", At(kMusicSwitchAt, Frame("options/animMusicOnOff.jpg", 1, 2))},
                             {"slider", slider},
                             {"tile set", At(kTileSetButtonAt, Frame("options/selectTileSet_btn.jpg", 1, 3))},
                             {"layout", At(kLayoutButtonAt, Frame("options/selectLayout_btn.jpg", 1, 3))},
                             {"background", At(kBackgroundButtonAt, Frame("options/selectBackground_btn.jpg", 1, 3))},
                             {"replay deal", At(kReplayDealAt, Frame("options/replayDeal_btn.jpg", 1, 3))},
                             {"deal number", At(kDealNumberAt, Frame("options/dealNumber_btn.jpg", 1, 3))},
                             {"message line", Q(kPanelMessageLine)},
                         });
    EXPECT_GE(arrow.height(), kVolumeGroove.Height());
    // The back button stands left of the layout button, partly off the panel but on the screen.
    const QRect back = At(kOptionsBackAt, Frame("options/back_btn.jpg", 1, 3));
    EXPECT_TRUE(kDisplay.contains(back));
    EXPECT_LT(back.right(), kLayoutButtonAt.x);
    for (const Piece& deal : {Piece{"replay deal", At(kReplayDealAt, Frame("options/replayDeal_btn.jpg", 1, 3))},
                              Piece{"deal number", At(kDealNumberAt, Frame("options/dealNumber_btn.jpg", 1, 3))}}) {
        EXPECT_FALSE(deal.rect.intersects(back)) << deal.name;
    }
}

TEST(ScreenPlaces, StatisticsHoldTheirTextAndEntry) {
    const QSize stats = Frame("stats/stats.bmp");
    const QSize ok = Frame("stats/ok_btn.bmp", 1, 3);
    const QRect picture = CentredOnBoard(stats);
    EXPECT_TRUE(kDisplay.contains(picture));
    const QRect text(picture.left() + 30, picture.top() + 60, stats.width() - 60, 120);
    const QRect list(text.left(), text.bottom() + 1, text.width(), 170);
    const QRect ret(picture.left() + (stats.width() - ok.width()) / 2, picture.bottom() + 1 - 10 - ok.height(), ok.width(), ok.height());
    ExpectLaidOut(picture, {{"text box", text}, {"best times", list}, {"return button", ret}});
    // The longest lines: a type name after five tabs (250 + 15 characters of 10 pixels) and a time
    // after seven tabs (350 + 8 characters) behind the list's margin of 5.
    EXPECT_GE(text.width(), 250 + 19 * 10);
    EXPECT_GE(list.width(), 5 + 350 + 8 * 10);

    const QRect entry = CentredOnBoard(Frame("stats/entername.bmp"));
    EXPECT_TRUE(picture.contains(entry));
    const QRect field(entry.topLeft() + QPoint(30, 54), QSize(296, 25));
    const QRect okEntry(entry.right() + 1 - 20 - ok.width(), entry.bottom() + 1 - 10 - ok.height(), ok.width(), ok.height());
    ExpectLaidOut(entry, {{"entry field", field}, {"OK", okEntry}});
}

TEST(ScreenPlaces, LoadDialogHoldsItsListAndButtons) {
    const QSize size = Frame("loadgame/dialog.png");
    const QRect dialog(QPoint(0, 0), size);
    const QSize load = Frame("loadgame/load_btn.bmp", 1, 3);
    const QSize cancel = Frame("loadgame/cancel_btn.bmp", 1, 3);
    const QRect list((size.width() - 330) / 2, (size.height() - 210) / 2 - 5, 330, 210);
    ExpectLaidOut(dialog, {{"list", list},
                           {"load", QRect(QPoint(275, 275), load)},
                           {"cancel", QRect(QPoint(275 + load.width() + 5, 275), cancel)}});
    EXPECT_EQ(Frame("loadgame/listbox_highlight.bmp"), QSize(330, 210 / 10)) << "one of the list's ten lines";
    EXPECT_TRUE(kDisplay.contains(CentredOnBoard(size)));
}

TEST(ScreenPlaces, TimeDialogHoldsItsPieces) {
    const QRect dialog = At(kTimeDialogAt, Frame("time/dialog.bmp"));
    EXPECT_TRUE(kDisplay.contains(dialog));
    ExpectLaidOut(dialog, {
                              {"easy", At(kEasyAt, Frame("time/easy_btn.bmp", 1, 4))},
                              {"medium", At(kMediumAt, Frame("time/medium_btn.bmp", 1, 4))},
                              {"hard", At(kHardAt, Frame("time/hard_btn.bmp", 1, 4))},
                              {"play", At(kTimePlayAt, Frame("time/play_btn.bmp", 1, 3))},
                              {"big clock", At(kBigClockAt, Frame("time/bigtime.bmp", 3, 1))},
                              {"check box", At(kCheckBoxAt, Frame("time/anim_checkbox.bmp", 2, 1))},
                          });
    EXPECT_TRUE(kDisplay.contains(At(kTimeOutAt, Frame("time/endgametimeout.bmp"))));
}

TEST(ScreenPlaces, PuzzleScreensHoldTheirPieces) {
    const QSize choice = Frame("puzzle/animChoice.bmp", 4, 1);
    // A choice fits its cell of the grid, and the marker surrounds it.
    EXPECT_LE(choice.width(), kPuzzleChoiceStep.x);
    EXPECT_LE(choice.height(), kPuzzleChoiceStep.y);
    const QRect marker = At(kPuzzleMarkerOffset, Frame("puzzle/selected.bmp", 3, 1));
    EXPECT_TRUE(marker.contains(QRect(QPoint(0, 0), choice).adjusted(-2, -2, 2, 2)));
    const QRect panel = At(kPuzzlePanelAt, Frame("puzzle/puzzle.jpg"));
    EXPECT_EQ(panel, QRect(Q(kPuzzlePanelAt), kDisplay.bottomRight())) << "the panel reaches the screen's corner";
    const Point lastCell{kPuzzleChoiceStep.x * (kPuzzleColumns - 1), kPuzzleChoiceStep.y * (kPuzzleRows - 1)};
    EXPECT_TRUE(panel.contains(At(kPuzzleChoiceAt, choice)));
    EXPECT_TRUE(panel.contains(At(kPuzzleChoiceAt + lastCell, choice)));
    EXPECT_TRUE(panel.contains(At(kPuzzleChoiceAt + kPuzzleMarkerOffset, marker.size())));

    // In the button column: the layout in its frame, and the buttons below it.
    const QSize layout = Frame("selection/layout1.png");
    const QRect border = At(kPuzzleLayoutAt - Point{kPuzzleLayoutBorder, kPuzzleLayoutBorder}, Frame("puzzle/layout_border.bmp", 2, 1));
    EXPECT_EQ(border.size(), layout + QSize(2 * kPuzzleLayoutBorder, 2 * kPuzzleLayoutBorder));
    ExpectLaidOut(QRect(0, 0, kBoardArea.left, kScreen.height), {{"layout border", border},
                                                                  {"play", At(kPuzzlePlayAt, Frame("puzzle/play.bmp", 1, 3))},
                                                                  {"exit", At(kPuzzleExitAt, Frame("puzzle/Exit.bmp", 1, 3))}});

    // End pictures: their buttons centred on the picture and moved to each side and down.
    for (const auto& [picture, left, right] : {std::tuple{"puzzle/endgamewin.bmp", "puzzle/exit_dlg.bmp", "puzzle/nextlevel.bmp"},
                                               {"puzzle/endgamelose.bmp", "puzzle/retry.bmp", "puzzle/skip.bmp"}}) {
        SCOPED_TRACE(picture);
        const QSize size = Frame(picture);
        const QPoint centre(size.width() / 2, size.height() / 2);
        const QPoint shift = Q(kPuzzleEndButtonShift);
        const QSize l = Frame(left, 1, 3), r = Frame(right, 1, 3);
        ExpectLaidOut(QRect(QPoint(0, 0), size),
                      {{left, QRect(centre - QPoint(l.width() / 2, l.height() / 2) + QPoint(-shift.x(), shift.y()), l)},
                       {right, QRect(centre - QPoint(r.width() / 2, r.height() / 2) + shift, r)}});
        EXPECT_TRUE(kDisplay.contains(QRect(QPoint(kBoardAreaCentre.x - size.width() / 2, kPuzzleEndTop), size)));
    }
}

TEST(ScreenPlaces, InstructionPagesLeaveRoomForTheButtons) {
    const QSize page = Frame("instructions/page1.png");
    const QSize prev = Frame("instructions/prev.png", 1, 3);
    ExpectLaidOut(kDisplay, {{"page", At(kPageAt, page)},
                             {"menu", At(kMenuAt, Frame("instructions/menu.png", 1, 3))},
                             {"next", At(kNextPageAt, Frame("instructions/next.png", 1, 3))},
                             {"previous", QRect(QPoint(kNextPageAt.x - kPreviousPageGap - prev.width(), kNextPageAt.y), prev)}});
    for (int n = 2; n <= 22; ++n) EXPECT_EQ(Frame("instructions/page" + std::to_string(n) + ".png"), page) << n;
    EXPECT_TRUE(At(kPageAt, page).contains(Q(kHomeLink))) << "the home-page link";
    EXPECT_EQ(Frame("instructions/blankpage.png"), kDisplay.size());
}

TEST(ScreenPlaces, VariationButtonsFitTheColumn) {
    // The column picture's gilt rail starts at x = 124: buttons end before it.
    constexpr int kRail = 124;
    for (const char* tool : {"buttons/hint_btn.bmp", "buttons/shuffle_btn.bmp", "buttons/flip_btn.bmp", "buttons/easypick_btn.bmp",
                             "buttons/clone_btn.bmp", "buttons/swap_btn.bmp"}) {
        EXPECT_LE(kToolButtonX + Frame(tool, 1, 4).width(), kToolCounterX) << tool << " runs into its counter";
    }
    // The spare holder shows a tile; the lock lies over its corner.
    const QRect holder = At(kHolderAt, Frame("tiles/0.png", 9, 5));
    const QRect lock = At(kHolderAt + kLockOffset, Frame("sparelock.bmp", 6, 2));
    EXPECT_TRUE(lock.intersects(holder));
    EXPECT_LE(lock.right(), holder.right());
    // The spare and zap buttons stay clear of the holder and its lock below them.
    for (const char* button : {"buttons/spare.bmp", "buttons/zap.bmp"}) {
        const QRect b = At(kSpareButtonAt, Frame(button, 1, 3));
        EXPECT_LT(b.bottom(), std::min(lock.top(), holder.top())) << button;
        EXPECT_LT(b.right(), kRail) << button;
    }
    EXPECT_LT(At(kColumnFlipAt, Frame("buttons/colflip.bmp", 1, 4)).right(), kRail);
}

}  // namespace
