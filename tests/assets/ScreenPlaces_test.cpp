// The pictures of the screens and dialogs against the places the game draws them: every piece lies
// inside what it belongs to (the screen, the intro panel, a dialog), pieces of one screen do not
// overlap, and the text areas and controls the game puts on a picture fit it. Positions are the
// game's; sizes are read from the generated files, so a picture redrawn at another size fails here.
#include <gtest/gtest.h>

#include <QRect>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "ImageFiles.h"

namespace {

// One frame of a picture of cols x rows frames.
QSize Frame(const std::string& path, int cols = 1, int rows = 1) {
    const ImageHeader h = ReadImageHeader(std::string(std::getenv("SORVALY_DATA_DIR")) + "/Pictures/" + path);
    EXPECT_EQ(h.problem, "") << path;
    EXPECT_EQ(h.width % cols, 0) << path;
    EXPECT_EQ(h.height % rows, 0) << path;
    return QSize(h.width / cols, h.height / rows);
}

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

const QRect kScreen(0, 0, 800, 600);

TEST(ScreenPlaces, IntroPiecesFitThePanelAndEachOther) {
    const QRect panel(QPoint(158, 149), Frame("intro/intro.jpg"));
    EXPECT_TRUE(kScreen.contains(panel));
    // The game's rectangles exclude their right and bottom edges.
    const QRect strip(207, 282, 608 - 207, 400 - 282);
    const QRect message(219, 527, 592 - 219, 570 - 527);
    ExpectLaidOut(panel, {
                             {"strip", strip},
                             {"previous page", QRect(QPoint(217, 403), Frame("intro/btn_prev.jpg", 1, 3))},
                             {"caption", QRect(QPoint(330, 403), Frame("intro/big_arrows_text.png"))},
                             {"next page", QRect(QPoint(480, 403), Frame("intro/btn_next.jpg", 1, 3))},
                             {"exit", QRect(QPoint(220, 450), Frame("intro/btn_exit.jpg", 1, 3))},
                             {"options", QRect(QPoint(353, 450), Frame("intro/btn_options.jpg", 1, 3))},
                             {"help", QRect(QPoint(528, 450), Frame("intro/btn_help.jpg", 1, 3))},
                             {"message line", message},
                         });
    // The game pictures stand 101 pixels apart at y = 282: a picture that is narrower leaves gaps, a
    // wider or taller one is cut by the strip.
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(Frame("intro/animgame" + std::to_string(n) + ".png", 5, 1), QSize(101, strip.height())) << n;
    // The banner sits over the panel's corner and on the screen.
    EXPECT_TRUE(kScreen.contains(QRect(QPoint(150, 120), Frame("intro/12_games.png"))));
}

TEST(ScreenPlaces, OptionsPiecesFitThePanelAndEachOther) {
    const QRect panel(QPoint(158, 149), Frame("options/options.jpg"));
    EXPECT_EQ(panel, QRect(QPoint(158, 149), Frame("intro/intro.jpg"))) << "the options share the intro's message line";
    const QSize arrow = Frame("options/volumeSlider.bmp");
    // The arrow runs from volume 0 to 100 over the slider area, centred on the 18-pixel track.
    const int top = 329 - (arrow.height() - 18) / 2;
    const QRect slider(QPoint(308 - arrow.width() / 2, top), QPoint(484 + arrow.width() / 2 - 1, top + arrow.height() - 1));
    ExpectLaidOut(panel, {
                             {"sound switch", QRect(QPoint(346, 241), Frame("options/animSoundOnOff.jpg", 1, 2))},
                             {"music switch", QRect(QPoint(346, 281), Frame("options/animMusicOnOff.jpg", 1, 2))},
                             {"slider", slider},
                             {"tile set", QRect(QPoint(295, 369), Frame("options/selectTileSet_btn.jpg", 1, 3))},
                             {"layout", QRect(QPoint(294, 418), Frame("options/selectLayout_btn.jpg", 1, 3))},
                             {"background", QRect(QPoint(257, 466), Frame("options/selectBackground_btn.jpg", 1, 3))},
                             {"message line", QRect(219, 527, 592 - 219, 570 - 527)},
                         });
    EXPECT_GE(arrow.height(), 18);
    // The back button stands left of the layout button, partly off the panel but on the screen.
    const QRect back(QPoint(152, 418), Frame("options/back_btn.jpg", 1, 3));
    EXPECT_TRUE(kScreen.contains(back));
    EXPECT_LT(back.right(), 294);
}

TEST(ScreenPlaces, StatisticsHoldTheirTextAndEntry) {
    const QSize stats = Frame("stats/stats.bmp");
    const QSize ok = Frame("stats/ok_btn.bmp", 1, 3);
    // Centred over the background (x 130..800).
    const QRect picture(QPoint(465 - stats.width() / 2, 300 - stats.height() / 2), stats);
    EXPECT_TRUE(kScreen.contains(picture));
    const QRect text(picture.left() + 30, picture.top() + 60, stats.width() - 60, 120);
    const QRect list(text.left(), text.bottom() + 1, text.width(), 170);
    const QRect ret(picture.left() + (stats.width() - ok.width()) / 2, picture.bottom() + 1 - 10 - ok.height(), ok.width(), ok.height());
    ExpectLaidOut(picture, {{"text box", text}, {"best times", list}, {"return button", ret}});
    // The longest lines: a type name after five tabs (250 + 15 characters of 10 pixels) and a time
    // after seven tabs (350 + 8 characters) behind the list's margin of 5.
    EXPECT_GE(text.width(), 250 + 19 * 10);
    EXPECT_GE(list.width(), 5 + 350 + 8 * 10);

    const QSize enter = Frame("stats/entername.bmp");
    const QRect entry(QPoint(465 - enter.width() / 2, 300 - enter.height() / 2), enter);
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
    // Centred on the board area, the dialog stays on the screen.
    EXPECT_TRUE(kScreen.contains(QRect(QPoint(465 - size.width() / 2, 300 - size.height() / 2), size)));
}

TEST(ScreenPlaces, TimeDialogHoldsItsPieces) {
    const QRect dialog(QPoint(295, 120), Frame("time/dialog.bmp"));
    EXPECT_TRUE(kScreen.contains(dialog));
    ExpectLaidOut(dialog, {
                              {"easy", QRect(QPoint(335, 185), Frame("time/easy_btn.bmp", 1, 2))},
                              {"medium", QRect(QPoint(335, 235), Frame("time/medium_btn.bmp", 1, 2))},
                              {"hard", QRect(QPoint(335, 285), Frame("time/hard_btn.bmp", 1, 2))},
                              {"play", QRect(QPoint(470, 285), Frame("time/play_btn.bmp", 1, 3))},
                              {"big clock", QRect(QPoint(475, 205), Frame("time/bigtime.bmp", 3, 1))},
                              {"check box", QRect(QPoint(554, 384), Frame("time/anim_checkbox.bmp", 2, 1))},
                          });
    EXPECT_TRUE(kScreen.contains(QRect(QPoint(270, 118), Frame("time/endgametimeout.bmp"))));
}

TEST(ScreenPlaces, PuzzleScreensHoldTheirPieces) {
    const QSize choice = Frame("puzzle/animChoice.bmp", 4, 1);
    // A choice fits its cell of the 10 x 5 grid, and the marker at (-9, -8) surrounds it.
    EXPECT_LE(choice.width(), 54);
    EXPECT_LE(choice.height(), 71);
    const QRect marker(QPoint(-9, -8), Frame("puzzle/selected.bmp", 3, 1));
    EXPECT_TRUE(marker.contains(QRect(QPoint(0, 0), choice).adjusted(-2, -2, 2, 2)));
    const QRect last(129 + 54 * 9, 145 + 71 * 4, choice.width(), choice.height());
    EXPECT_TRUE(kScreen.contains(last));
    const QRect layout(QPoint(9, 300), Frame("selection/layout1.png"));
    const QRect border(QPoint(4, 295), Frame("puzzle/layout_border.bmp", 2, 1));
    EXPECT_EQ(border.size(), layout.size() + QSize(10, 10));
    ExpectLaidOut(QRect(0, 0, 130, 600), {{"layout border", border},
                                          {"play", QRect(QPoint(9, 464), Frame("puzzle/play.bmp", 1, 3))},
                                          {"exit", QRect(QPoint(9, 512), Frame("puzzle/Exit.bmp", 1, 3))}});
    EXPECT_EQ(QRect(QPoint(88, 1), Frame("puzzle/puzzle.jpg")), QRect(QPoint(88, 1), QPoint(799, 599)));

    // End pictures: their buttons centred on the picture and moved 100 to each side and 40 down.
    for (const auto& [picture, left, right] : {std::tuple{"puzzle/endgamewin.bmp", "puzzle/exit_dlg.bmp", "puzzle/nextlevel.bmp"},
                                               {"puzzle/endgamelose.bmp", "puzzle/retry.bmp", "puzzle/skip.bmp"}}) {
        SCOPED_TRACE(picture);
        const QSize size = Frame(picture);
        const QPoint centre(size.width() / 2, size.height() / 2);
        const QSize l = Frame(left, 1, 3), r = Frame(right, 1, 3);
        ExpectLaidOut(QRect(QPoint(0, 0), size), {{left, QRect(centre - QPoint(l.width() / 2, l.height() / 2) + QPoint(-100, 40), l)},
                                                  {right, QRect(centre - QPoint(r.width() / 2, r.height() / 2) + QPoint(100, 40), r)}});
        EXPECT_TRUE(kScreen.contains(QRect(QPoint(465 - size.width() / 2, 118), size)));
    }
}

TEST(ScreenPlaces, InstructionPagesLeaveRoomForTheButtons) {
    const QSize page = Frame("instructions/page1.png");
    const QSize next = Frame("instructions/next.png", 1, 3);
    const QSize prev = Frame("instructions/prev.png", 1, 3);
    ExpectLaidOut(kScreen, {{"page", QRect(QPoint(26, 57), page)},
                            {"menu", QRect(QPoint(55, 13), Frame("instructions/menu.png", 1, 3))},
                            {"next", QRect(QPoint(662, 553), next)},
                            {"previous", QRect(QPoint(662 - 10 - prev.width(), 553), prev)}});
    for (int n = 2; n <= 22; ++n) EXPECT_EQ(Frame("instructions/page" + std::to_string(n) + ".png"), page) << n;
    EXPECT_TRUE(QRect(QPoint(26, 57), page).contains(QRect(279, 266, 630 - 279, 294 - 266))) << "the home-page link";
    EXPECT_EQ(Frame("instructions/blankpage.png"), kScreen.size());
}

TEST(ScreenPlaces, VariationButtonsFitTheColumn) {
    // The tool buttons at x = 4 end before their counters at x = 104.
    for (const char* tool : {"buttons/hint_btn.bmp", "buttons/shuffle_btn.bmp", "buttons/flip_btn.bmp", "buttons/easypick_btn.bmp",
                             "buttons/clone_btn.bmp", "buttons/swap_btn.bmp"}) {
        EXPECT_LE(4 + Frame(tool, 1, 4).width(), 104) << tool;
    }
    // Spare and zap buttons at (9, 66) stay clear of the holder and the indicators below them.
    for (const char* button : {"buttons/spare.bmp", "buttons/zap.bmp"}) {
        const QRect b(QPoint(9, 66), Frame(button, 1, 3));
        EXPECT_LT(b.bottom(), 145) << button;
        EXPECT_LE(b.right(), 124) << button;
    }
    // The lock at the holder + (16, -6) lies over the holder's tile.
    const QRect holder(QPoint(35, 151), QSize(48, 60));
    const QRect lock(QPoint(35 + 16, 151 - 6), Frame("sparelock.bmp", 6, 2));
    EXPECT_TRUE(lock.intersects(holder));
    EXPECT_LE(lock.right(), holder.right());
    EXPECT_LE(QRect(QPoint(9, 42), Frame("buttons/colflip.bmp", 1, 4)).right(), 124);
}

}  // namespace
