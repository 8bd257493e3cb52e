// The window procedure of the main window: window messages become the application's hooks. Keys
// (navigation keys as virtual key << 16, everything else as characters), the mouse with its click,
// drag and on-screen button logic, user messages, activation, and the Alt+Enter switch.
#include "AppState.h"

#include "kernel/ButtonList.h"
#include "kernel/Button.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"

#include <cstdlib>

namespace MIVOR::app {

namespace {

using platform::Message;

constexpr uint32_t kClickIntervalMs = 100;
constexpr int kLeftDragPixels = 2;
constexpr int kRightDragPixels = 5;
const CPoint kNowhere{-1, -1};

// The virtual keys that reach OnKey as keys; the others arrive as characters (or not at all).
bool IsNavigationKey(unsigned vk) {
    switch (vk) {
        case 17:  // Ctrl
        case 33:  // PageUp
        case 34:  // PageDown
        case 35:  // End
        case 36:  // Home
        case 37:
        case 38:
        case 39:
        case 40:  // arrows
        case 45:  // Insert
        case 46:  // Delete
        case 112:  // F1, the help key
            return true;
        default:
            return false;
    }
}

bool InputBlocked() {
    const AppState& a = App();
    return a.inputIgnored || a.modalDialogs > 0;
}

bool InsideScreen(const CPoint& p) {
    return p.x >= 0 && p.y >= 0 && p.x < MIVOR::ScrXRes() && p.y < MIVOR::ScrYRes();
}

bool MovedBeyond(const CPoint& p, const CPoint& from, int pixels) {
    return std::abs(p.x - from.x) > pixels || std::abs(p.y - from.y) > pixels;
}

// The click clock shared by both buttons.
bool ClickAllowed() {
    AppState& a = App();
    const uint32_t now = MIVOR::GetTickCount();
    if (a.clickedBefore && now - a.clickTimer < kClickIntervalMs) return false;
    a.clickedBefore = true;
    a.clickTimer = now;
    return true;
}

void RequestModeSwitch() {
    AppState& a = App();
    if (!a.altEnterEnabled || a.destroyingWindow) return;
    a.modeSwitchRequested = true;
    a.requestedWindowed = !a.windowed;
}

// The held button lets go without a press (released elsewhere, or unseen).
void DropHeldButton() {
    if (LuButton* held = detail::HeldButton()) {
        detail::SetHeldButton(nullptr);
        held->Cancel();
    }
}

// The mouse logic for one message inside the screen, with the button states it reports.
void MouseLogic(const CPoint& p, bool left, bool right) {
    AppState& a = App();
    LuMivorApp* app = a.app;
    const bool leftBefore = a.leftBefore;
    const bool rightBefore = a.rightBefore;
    a.leftBefore = left;
    a.rightBefore = right;

    app->OnMouse(p.x, p.y, left, right);
    if (LuButton* held = detail::HeldButton()) held->UpdateLook(held->IntersectsCursor(true));

    if (left) {
        if (!leftBefore) {
            a.leftDownAt = p;
            if (LuButton* button = detail::ButtonUnderCursor()) {
                detail::SetHeldButton(button);
                button->Press();
            }
        }
        if (!detail::HeldButton() && MovedBeyond(p, a.leftDownAt, kLeftDragPixels)) app->OnLeftDrag(a.leftDownAt);
    } else if (leftBefore) {
        a.leftDownAt = kNowhere;
        if (LuButton* held = detail::HeldButton()) {
            detail::SetHeldButton(nullptr);
            if (held->IsEnabled() && held->IntersectsCursor(true) && held->Release()) {
                MIVOR::DebugTrace("BUTTON PRESS: %s\n", held->GetName().c_str());
                app->OnButton(held);
            } else {
                held->Cancel();
            }
        } else if (ClickAllowed()) {
            app->OnLeftClick(p);
        }
    } else {
        detail::UpdateButtonLooks();
    }

    if (right) {
        if (!rightBefore) {
            a.rightDownAt = p;
        } else if (MovedBeyond(p, a.rightDownAt, kRightDragPixels)) {
            app->OnRightDrag(a.rightDownAt);
        }
    } else if (rightBefore) {
        a.rightDownAt = kNowhere;
        if (ClickAllowed()) app->OnRightClick(p);
    }
}

// Button changes the game does not see (input ignored, a press in the bars around the screen, a
// release outside it): the logic's state follows without any hook or click.
void MouseWithoutHooks(bool left, bool right) {
    AppState& a = App();
    if (left && !a.leftBefore) a.leftDownAt = a.cursor;
    if (!left && a.leftBefore) {
        a.leftDownAt = kNowhere;
        DropHeldButton();
    }
    if (right && !a.rightBefore) a.rightDownAt = a.cursor;
    if (!right && a.rightBefore) a.rightDownAt = kNowhere;
    a.leftBefore = left;
    a.rightBefore = right;
}

void MouseMessage(const Message& m) {
    AppState& a = App();
    const CPoint p(m.x, m.y);
    const bool inside = InsideScreen(p);
    // Presses in the bars around a scaled screen are not clicks of the game.
    if (!inside && (m.type == Message::kLeftDown || m.type == Message::kRightDown)) return;
    switch (m.type) {
        case Message::kLeftDown: a.leftDown = true; break;
        case Message::kLeftUp: a.leftDown = false; break;
        case Message::kRightDown: a.rightDown = true; break;
        case Message::kRightUp: a.rightDown = false; break;
        default: break;
    }
    a.cursor = p;
    a.cursorInside = inside;
    detail::SetCursorPos(p);
    if (!a.cursorHidden && !platform::CursorShown()) platform::ShowCursor(true);

    if (InputBlocked() || !inside) {
        MouseWithoutHooks(a.leftDown, a.rightDown);
        if (!InputBlocked()) {
            // Leaving the screen takes the hover looks with it.
            if (LuButton* held = detail::HeldButton()) {
                held->UpdateLook(false);
            } else {
                detail::UpdateButtonLooks();
            }
        }
        return;
    }
    MouseLogic(p, a.leftDown, a.rightDown);
}

void KeyState(const Message& m) {
    AppState& a = App();
    if (m.posted || m.code >= a.keysDown.size()) return;
    if (m.type == Message::kKeyDown || m.type == Message::kSysKeyDown) a.keysDown.set(m.code);
    if (m.type == Message::kKeyUp) a.keysDown.reset(m.code);
}

}  // namespace

void ResetInput() {
    AppState& a = App();
    DropHeldButton();
    a.leftDown = a.rightDown = false;
    a.leftBefore = a.rightBefore = false;
    a.leftDownAt = a.rightDownAt = kNowhere;
    a.keysDown.reset();
    // Where the pointer is stays unknown until the first mouse message.
    a.cursor = kNowhere;
    a.cursorInside = false;
    detail::SetCursorPos(kNowhere);
}

void NoteDroppedInput(const Message& m) {
    AppState& a = App();
    KeyState(m);
    switch (m.type) {
        case Message::kLeftDown: a.leftDown = true; break;
        case Message::kLeftUp: a.leftDown = false; break;
        case Message::kRightDown: a.rightDown = true; break;
        case Message::kRightUp: a.rightDown = false; break;
        case Message::kMouseMove: break;
        default: return;
    }
    a.cursor = CPoint(m.x, m.y);
    a.cursorInside = InsideScreen(a.cursor);
    detail::SetCursorPos(a.cursor);
    // A dropped press is never seen by the mouse logic; a dropped release ends a hold without a click.
    if (!a.leftDown && a.leftBefore) {
        a.leftBefore = false;
        a.leftDownAt = kNowhere;
        DropHeldButton();
    }
    if (!a.rightDown && a.rightBefore) {
        a.rightBefore = false;
        a.rightDownAt = kNowhere;
    }
}

void HandleMessage(const Message& m) {
    AppState& a = App();
    KeyState(m);
    if (m.type == Message::kActivate) {
        a.hasFocus = m.code != 0;
        // Keys let go while the window was away never report it.
        if (!a.hasFocus) a.keysDown.reset();
    }
    LuMivorApp* app = a.app;
    if (!app || a.destroyingWindow) return;
    // Start-up messages, and everything on a desktop too poor for a window, get the default handling.
    if (a.passThrough || (a.windowed && a.desktopBits != 0 && a.desktopBits < 16)) return;

    switch (m.type) {
        case Message::kUser:
            if (m.code >= 0x8000 && m.code <= 0xBFFF) app->OnWMUser(m.code, m.wparam, m.lparam);
            break;
        case Message::kDisplayChange:
            OnDisplayChange();
            break;
        case Message::kKeyDown:
            if (!InputBlocked() && IsNavigationKey(m.code)) app->OnKey(m.code << 16, true);
            break;
        case Message::kChar:
            if (!InputBlocked()) app->OnKey(m.code, true);
            break;
        case Message::kSysKeyDown:
            // Alt+Enter switches modes; every system key is swallowed.
            if (m.code == 13) RequestModeSwitch();
            break;
        case Message::kMaximized:
            // The window manager's maximise leaves a maximised window with the screen scaled into
            // it; full screen is Alt+Enter's.
            break;
        case Message::kMouseMove:
        case Message::kLeftDown:
        case Message::kLeftUp:
        case Message::kRightDown:
        case Message::kRightUp:
            MouseMessage(m);
            break;
        case Message::kMouseLeave:
            // The pointer is nowhere on the screen: no button keeps its hover look.
            a.cursorInside = false;
            detail::SetCursorPos(kNowhere);
            if (InputBlocked()) break;
            if (LuButton* held = detail::HeldButton()) {
                held->UpdateLook(false);
            } else {
                detail::UpdateButtonLooks();
            }
            break;
        case Message::kActivate:
            Activate(m.code != 0);
            break;
        case Message::kMinimized:
        case Message::kHidden:
            app->OnWindowHidden();
            break;
        case Message::kMoved:
        case Message::kResized:
            if (a.windowed) app->OnWindowMoved(m.x, m.y);
            break;
        case Message::kExposed:
            RepaintWindow();
            break;
        default:
            break;
    }
}

}  // namespace MIVOR::app
