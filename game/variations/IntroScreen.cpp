// The intro screen.
#include "variations/IntroScreen.h"

#include <algorithm>
#include <cstdio>

#include "app/Roviz.h"
#include "common/Registry.h"
#include "kernel/Input.h"
#include "kernel/Mivor.h"
#include "places/ScreenPlaces.h"
#include "variations/Variations.h"

namespace {

const CRect kStrip(PLACES::kIntroStrip.left, PLACES::kIntroStrip.top, PLACES::kIntroStrip.right, PLACES::kIntroStrip.bottom);
const CRect kMessageRect(PLACES::kPanelMessageLine.left, PLACES::kPanelMessageLine.top, PLACES::kPanelMessageLine.right,
                         PLACES::kPanelMessageLine.bottom);
constexpr int kPageWidth = PLACES::kIntroPageWidth;
constexpr unsigned kRaisedFrame = 4;
constexpr unsigned kFrameMs = 20;
constexpr uint32_t kBannerMs = 5000;
constexpr int kOffScreen = -500;

int PictureX(int choice, int page) { return PLACES::kIntroChoiceX + PLACES::kIntroChoicePitch * choice - kPageWidth * page; }

}  // namespace

IntroScreen::IntroScreen(Roviz& game) : RovizScreen(game), pictures_(new MessageSprite[Variations().size()]) {}

int IntroScreen::Games() { return static_cast<int>(Variations().size()); }

MessageButton* IntroScreen::Buttons(int i) {
    MessageButton* buttons[kButtons] = {&previous_, &next_, &exit_, &options_, &help_};
    return buttons[i];
}

void IntroScreen::ScreenInit() {
    LuReg reg;
    page_ = static_cast<int>(std::min<uint32_t>(reg.GetPut("CurrIntroPage", 0u), Pages() - 1));

    panel_.Init("intro\\intro.jpg", false);
    panel_.SetScreenPos(PLACES::kIntroPanelAt.x, PLACES::kIntroPanelAt.y);
    panel_.SetZPos(60);
    arrowsCaption_.Init("intro\\big_arrows_text.png", false);
    arrowsCaption_.SetScreenPos(PLACES::kIntroCaptionAt.x, PLACES::kIntroCaptionAt.y);
    arrowsCaption_.SetZPos(50);
    banner_.Init("intro\\12_games.png", false);
    banner_.SetScreenPos(PLACES::kIntroBannerAt.x, PLACES::kIntroBannerAt.y);
    banner_.SetZPos(40);
    for (int i = 0; i < Games(); ++i) {
        char file[40];
        std::snprintf(file, sizeof file, "intro\\animgame%d.png", i + 1);
        MessageSprite& picture = pictures_[i];
        picture.Init(file, false, 5, 1, 5);
        picture.SetScreenPos(PictureX(i, page_), PLACES::kIntroChoiceY);
        picture.ClipToPlayfield(true);
        picture.SetZPos(GameResources::kSpriteDepth);
        picture.SetMessage(Variations()[static_cast<size_t>(i)].introMessage);
        picture.Hide();
    }
    struct Piece {
        const char* file;
        PLACES::Point at;
        const char* message;
    };
    static const Piece kPieces[kButtons] = {
        {"intro\\btn_prev.jpg", PLACES::kIntroPreviousAt, "SCROLL TO PREVIOUS LIST OF GAMES"},
        {"intro\\btn_next.jpg", PLACES::kIntroNextAt, "SCROLL TO NEXT LIST OF GAMES"},
        {"intro\\btn_exit.jpg", PLACES::kIntroExitAt, "EXIT SORVALY"},
        {"intro\\btn_options.jpg", PLACES::kIntroOptionsAt, "EDIT GAME OPTIONS"},
        {"intro\\btn_help.jpg", PLACES::kIntroHelpAt, "DISPLAYS HELP PAGE"},
    };
    for (int i = 0; i < kButtons; ++i) {
        MessageButton* button = Buttons(i);
        button->Init(kPieces[i].file, false, LuButton::kHover);
        button->SetScreenPos(kPieces[i].at.x, kPieces[i].at.y);
        button->SetMessage(kPieces[i].message);
    }
    PlaceArrows();
}

void IntroScreen::PlaceArrows() {
    if (page_ <= 0) {
        previous_.SetScreenPos(kOffScreen, kOffScreen);
    } else {
        previous_.SetScreenPos(PLACES::kIntroPreviousAt.x, PLACES::kIntroPreviousAt.y);
    }
    if (page_ >= Pages() - 1) {
        next_.SetScreenPos(kOffScreen, kOffScreen);
    } else {
        next_.SetScreenPos(PLACES::kIntroNextAt.x, PLACES::kIntroNextAt.y);
    }
}

void IntroScreen::DrawBackground() {
    Roviz& game = Game();
    MIVOR::NewSpriteBackground();
    for (int page = 0; page < 2; ++page) {
        const CRect strip = MIVOR::PlayfieldRect();
        MIVOR::SetPlayfield(MIVOR::kDisplayRect);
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
    for (int i = 0; i < Games(); ++i) {
        pictures_[i].SetScreenPos(PictureX(i, page_), PLACES::kIntroChoiceY);
        pictures_[i].SetCurrentImage(0);
        pictures_[i].Show();
    }
    panel_.Show();
    panel_.RegisterThis();
    arrowsCaption_.Show();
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
    for (MessageSprite& picture : Pictures()) {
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
    if (key == MIVOR::kKeyEscape) MIVOR::Stop();
}

void IntroScreen::Choose(int choice) {
    if (choice < 0 || choice >= Games()) return;
    const VARIATION& v = Variations()[static_cast<size_t>(choice)];
    Roviz& game = Game();
    game.SetGameType(static_cast<int32_t>(v.type));
    if (v.flavour != Flavour::Keep) game.SetWildcard(v.flavour == Flavour::Wildcard);
    game.ChangeState(v.entryState);
}

void IntroScreen::ScreenLeftClick(CPoint point) {
    if (!kStrip.PtInRect(point)) return;
    for (int i = 0; i < Games(); ++i) {
        if (pictures_[i].Intersects(point)) {
            Choose(i);
            return;
        }
    }
}

bool IntroScreen::StripMoving() const {
    const std::span<const MessageSprite> pictures(pictures_.get(), static_cast<size_t>(Games()));
    return std::any_of(pictures.begin(), pictures.end(), [](const MessageSprite& p) { return p.Moving(); });
}

void IntroScreen::TurnPage(int step) {
    if (StripMoving()) return;
    const int page = std::clamp(page_ + step, 0, Pages() - 1);
    if (page == page_) return;
    step = page - page_;
    page_ = page;
    const auto at = [](const LuButton& b) { return CPoint(b.ScreenX(), b.ScreenY()); };
    const CPoint previousAt = at(previous_), nextAt = at(next_);
    PlaceArrows();
    // The buttons are drawn into both display pages: an arrow that leaves (lit, since it was just
    // clicked) or comes back needs the pages redrawn, and comes back unlit.
    if (previousAt != at(previous_) || nextAt != at(next_)) {
        previous_.Up();
        next_.Up();
        DrawBackground();
    }
    for (MessageSprite& picture : Pictures()) {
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
    for (int i = 0; i < Games(); ++i) {
        MessageSprite& picture = pictures_[i];
        if (!picture.Intersects(point)) continue;
        game.Messages().SetMessage(picture.Message());
        if (picture.GetCurrentImage() == 0 && !picture.IsAnimating()) {
            picture.SetAnimationRange(0, kRaisedFrame);
            picture.SetAnimationDelay(kFrameMs);
            picture.StartAnimation(true, false);
            game.Resources().PlaySound(Variations()[static_cast<size_t>(i)].introSound);
        }
    }
}

void IntroScreen::ScreenLeave(unsigned) {
    for (int i = 0; i < kButtons; ++i) Buttons(i)->UnregisterButton();
    for (MessageSprite& picture : Pictures()) picture.Hide();
    // The intro's pictures are read again from their files when it comes back: hidden, they give their
    // pixels back while the games are played.
    panel_.UnregisterThis();
    panel_.Hide();
    arrowsCaption_.UnregisterThis();
    arrowsCaption_.Hide();
    banner_.UnregisterThis();
    banner_.Hide();
    Game().Messages().ClearMessage();
    Game().Messages().SetBackdrop(nullptr);
}

std::vector<KEY_TARGET> IntroScreen::KeyTargets() {
    std::vector<KEY_TARGET> targets;
    for (int i = 0; i < Games(); ++i) {
        const CRect r = pictures_[i].ScreenRect();
        if (kStrip.PtInRect(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2))) AddTarget(targets, pictures_[i]);
    }
    for (int i = 0; i < kButtons; ++i) AddTarget(targets, *Buttons(i));
    return targets;
}
