// The intro screen.
#include "variations/IntroScreen.h"

#include <algorithm>
#include <cstdio>

#include "app/Roviz.h"
#include "common/Registry.h"
#include "kernel/Input.h"
#include "kernel/Mivor.h"

namespace {

struct GameChoice {
    BOARD::GameType type;
    int wildcard;  // -1: leave the flag alone
    unsigned state;
    const char* message;
    const char* sound;
};

constexpr GameChoice kChoices[IntroScreen::kGames] = {
    {BOARD::GameType::EasyMatch, -1, kStateEasyMatch, "EASY SOLITAIRE MAHJONGG        MATCH ANY TWO TOPMOST TILES",
     "Game - Classic.tgw"},
    {BOARD::GameType::MahjonggStrict, -1, kStateMahjonggStrict, "CLASSIC SOLITAIRE MAJONGG", "Game - Classic.tgw"},
    {BOARD::GameType::MahjonggMedium, -1, kStateMahjonggMedium,
     "CLASSIC SOLITAIRE MAJONGG WITH LIMITED HINTS AND SHUFFLES", "Game - Classic.tgw"},
    {BOARD::GameType::MahjonggEasy, -1, kStateMahjonggEasy,
     "CLASSIC SOLITAIRE MAJONGG WITH UNLIMITED HINTS AND SHUFFLES", "Game - Classic.tgw"},
    {BOARD::GameType::Tool, 1, kStateTool, "MATCH WILD CARD TILES FOR BONUSES", "Game - Wild Card.tgw"},
    {BOARD::GameType::Tool, 0, kStateTool, "USE A SET OF USEFUL TOOLS TO HELP CLEAR THE BOARD", "Game - Tool.tgw"},
    {BOARD::GameType::Memory, -1, kStateMemory, "MAJONGG THAT CHALLENGES YOUR MEMORY", "Game - Memory.tgw"},
    {BOARD::GameType::Zapper, -1, kStateZapper, "ZAP TILES AWAY IN THIS GAME", "Game - Zapper.tgw"},
    {BOARD::GameType::TimeChallenge, -1, kStateTimeChallenge, "RACE AGAINST THE CLOCK", "Game - Time Challenge.tgw"},
    {BOARD::GameType::ColumnFlipper, -1, kStateColumnFlipper, "FLIP THE ORDER OF COLUMNS TO HELP CLEAR THE BOARD",
     "Game - Flipper.tgw"},
    {BOARD::GameType::Spares, -1, kStateSpares, "KEEP A SPARE TILE HANDY AND GET RID OF DOUBLES",
     "Game - Spares.tgw"},
    {BOARD::GameType::PuzzleGame, -1, kStatePuzzleSelection,
     "THESE BOARDS ARE ALL SOLVEABLE   ARE YOU READY FOR A CHALLENGE?", "Game - Puzzle.tgw"},
};

const CRect kStrip(207, 282, 608, 400);
const CRect kMessageRect(219, 527, 592, 570);
constexpr int kPageWidth = 404;
constexpr unsigned kRaisedFrame = 4;
constexpr unsigned kFrameMs = 20;
constexpr uint32_t kBannerMs = 5000;
constexpr int kOffScreen = -500;

int PictureX(int choice, int page) { return 205 + 101 * choice - kPageWidth * page; }

}  // namespace

IntroScreen::IntroScreen(Roviz& game) : RovizScreen(game) {}

MessageButton* IntroScreen::Buttons(int i) {
    MessageButton* buttons[kButtons] = {&previous_, &next_, &exit_, &options_, &help_};
    return buttons[i];
}

void IntroScreen::ScreenInit() {
    LuReg reg;
    page_ = static_cast<int>(std::min<uint32_t>(reg.GetPut("CurrIntroPage", 0u), kPages - 1));

    panel_.Init("intro\\intro.jpg", false);
    panel_.SetScreenPos(158, 149);
    panel_.SetZPos(60);
    arrowsCaption_.Init("intro\\big_arrows_text.png", false);
    arrowsCaption_.SetScreenPos(330, 403);
    arrowsCaption_.SetZPos(50);
    banner_.Init("intro\\12_games.png", false);
    banner_.SetScreenPos(150, 120);
    banner_.SetZPos(40);
    for (int i = 0; i < kGames; ++i) {
        char file[40];
        std::snprintf(file, sizeof file, "intro\\animgame%d.png", i + 1);
        MessageSprite& picture = pictures_[i];
        picture.Init(file, false, 5, 1, 5);
        picture.SetScreenPos(PictureX(i, page_), 282);
        picture.ClipToPlayfield(true);
        picture.SetZPos(GameResources::kSpriteDepth);
        picture.SetMessage(kChoices[i].message);
        picture.Hide();
    }
    struct Piece {
        const char* file;
        int x, y;
        const char* message;
    };
    static const Piece kPieces[kButtons] = {
        {"intro\\btn_prev.jpg", 217, 403, "SCROLL TO PREVIOUS LIST OF GAMES"},
        {"intro\\btn_next.jpg", 480, 403, "SCROLL TO NEXT LIST OF GAMES"},
        {"intro\\btn_exit.jpg", 220, 450, "EXIT SORVALY"},
        {"intro\\btn_options.jpg", 353, 450, "EDIT GAME OPTIONS"},
        {"intro\\btn_help.jpg", 528, 450, "DISPLAYS HELP PAGE"},
    };
    for (int i = 0; i < kButtons; ++i) {
        MessageButton* button = Buttons(i);
        button->Init(kPieces[i].file, false, LuButton::kHover);
        button->SetScreenPos(kPieces[i].x, kPieces[i].y);
        button->SetMessage(kPieces[i].message);
    }
    PlaceArrows();
}

void IntroScreen::PlaceArrows() {
    if (page_ <= 0) {
        previous_.SetScreenPos(kOffScreen, kOffScreen);
        next_.SetScreenPos(480, 403);
    } else if (page_ == 1) {
        previous_.SetScreenPos(217, 403);
        next_.SetScreenPos(480, 403);
    } else {
        previous_.SetScreenPos(217, 403);
        next_.SetScreenPos(kOffScreen, kOffScreen);
    }
}

void IntroScreen::DrawBackground() {
    Roviz& game = Game();
    MIVOR::NewSpriteBackground();
    for (int page = 0; page < 2; ++page) {
        const CRect strip = MIVOR::PlayfieldRect();
        MIVOR::SetPlayfield(CRect(0, 0, 800, 600));
        game.Resources().Background().DrawToBack();
        game.Main().DrawColumnPicture();
        MIVOR::SetPlayfield(strip);
        MIVOR::ForceRedrawAll();
        MIVOR::SpriteFlip();
    }
}

void IntroScreen::ScreenEnter() {
    Roviz& game = Game();
    game.PlayIntroMusic();
    game.Messages().ClearMessage();
    MIVOR::SetPlayfield(kStrip);
    for (int i = 0; i < kGames; ++i) {
        pictures_[i].SetScreenPos(PictureX(i, page_), 282);
        pictures_[i].SetCurrentImage(0);
        pictures_[i].Show();
    }
    panel_.RegisterThis();
    arrowsCaption_.RegisterThis();
    banner_.Show();
    banner_.RegisterThis();
    for (int i = 0; i < kButtons; ++i) Buttons(i)->RegisterButton(Buttons(i)->Message().c_str());
    PlaceArrows();
    game.Messages().SetBackdrop(&panel_);
    DrawBackground();
    game.Messages().SetRect(kMessageRect);
}

void IntroScreen::ScreenFrame() {
    POINT cursor{-1, -1};
    const bool inside = MIVOR::GetCursorPos(&cursor);
    for (MessageSprite& picture : pictures_) {
        if (picture.GetCurrentImage() == 0 || picture.IsAnimating()) continue;
        if (inside && kStrip.PtInRect(cursor) && picture.Intersects(CPoint(cursor.x, cursor.y))) continue;
        picture.SetAnimationRange(0, kRaisedFrame);
        picture.SetAnimationDelay(kFrameMs);
        picture.StartAnimation(true, true);
    }
    if (banner_.IsRegistered() && TimeInState() > kBannerMs) {
        banner_.UnregisterThis();
        banner_.Hide();
        DrawBackground();
    } else if (banner_.IsRegistered()) {
        MIVOR::WakeAfter(kBannerMs - TimeInState());
    }
}

void IntroScreen::ScreenRedraw() {
    DrawBackground();
    Game().Messages().SetRect(kMessageRect);
}

void IntroScreen::ScreenKey(unsigned key) {
    if (key == 27) MIVOR::Stop();
}

void IntroScreen::Choose(int choice) {
    if (choice < 0 || choice >= kGames) return;
    const GameChoice& c = kChoices[choice];
    Roviz& game = Game();
    game.SetGameType(static_cast<int32_t>(c.type));
    if (c.wildcard >= 0) game.SetWildcard(c.wildcard != 0);
    game.ChangeState(c.state);
}

void IntroScreen::ScreenLeftClick(CPoint point) {
    if (!kStrip.PtInRect(point)) return;
    for (int i = 0; i < kGames; ++i) {
        if (pictures_[i].Intersects(point)) {
            Choose(i);
            return;
        }
    }
}

bool IntroScreen::StripMoving() const {
    return std::any_of(std::begin(pictures_), std::end(pictures_), [](const MessageSprite& p) { return p.Moving(); });
}

void IntroScreen::TurnPage(int step) {
    if (StripMoving()) return;
    const int page = std::clamp(page_ + step, 0, kPages - 1);
    if (page == page_) return;
    step = page - page_;
    page_ = page;
    PlaceArrows();
    for (MessageSprite& picture : pictures_) {
        picture.StartMove(picture.WorldX() - kPageWidth * step, picture.WorldY(), 200);
    }
    LuReg().Put("CurrIntroPage", page_);
}

void IntroScreen::ScreenButton(LuButton* button) {
    Roviz& game = Game();
    if (button == &exit_) {
        MIVOR::Stop();
    } else if (button == &options_) {
        if (game.Screen(kStateOptions)) game.ChangeState(kStateOptions);
    } else if (button == &help_) {
        if (game.Screen(kStateInstructions)) game.ChangeState(kStateInstructions);
    } else if (button == &next_) {
        TurnPage(+1);
    } else if (button == &previous_) {
        TurnPage(-1);
    }
}

void IntroScreen::ScreenMouse(int x, int y, bool, bool) {
    Roviz& game = Game();
    const CPoint point(x, y);
    bool overButton = false;
    for (int i = 0; i < kButtons; ++i) {
        MessageButton* button = Buttons(i);
        if (button->IsButtonRegistered() && button->ScreenRect().PtInRect(point)) {
            game.Messages().SetMessage(button->Message());
            overButton = true;
            break;
        }
    }
    if (!overButton && !kStrip.PtInRect(point)) game.Messages().ClearMessage();
    if (!kStrip.PtInRect(point)) return;
    for (int i = 0; i < kGames; ++i) {
        MessageSprite& picture = pictures_[i];
        if (!picture.Intersects(point)) continue;
        game.Messages().SetMessage(picture.Message());
        if (picture.GetCurrentImage() == 0 && !picture.IsAnimating()) {
            picture.SetAnimationRange(0, kRaisedFrame);
            picture.SetAnimationDelay(kFrameMs);
            picture.StartAnimation(true, false);
            game.Resources().PlaySound(kChoices[i].sound);
        }
    }
}

void IntroScreen::ScreenLeave(unsigned) {
    for (int i = 0; i < kButtons; ++i) Buttons(i)->UnregisterButton();
    for (MessageSprite& picture : pictures_) picture.Hide();
    panel_.UnregisterThis();
    arrowsCaption_.UnregisterThis();
    banner_.UnregisterThis();
    Game().Messages().ClearMessage();
    Game().Messages().SetBackdrop(nullptr);
}
