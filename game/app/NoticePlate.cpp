// The notice plate.
#include "app/NoticePlate.h"

namespace {

// Colours 0x00BBGGRR.
constexpr uint32_t kPlateFill = 0x00D6EBF2;
constexpr uint32_t kPlateBorder = 0x00463C1E;
// Farther than the message line (depth 1), so the line is printed over it.
constexpr int kPlateDepth = 2;

}  // namespace

NoticePlate::NoticePlate(const CRect& plate, const CRect& text) : plateRect_(plate), textRect_(text) {}

void NoticePlate::Show(MessageLine& messages, const LuString& text) {
    if (!made_) {
        plate_.Init(static_cast<unsigned>(plateRect_.Width()), static_cast<unsigned>(plateRect_.Height()), true);
        plate_.SetScreenPos(plateRect_.left, plateRect_.top);
        plate_.SetZPos(kPlateDepth);
        made_ = true;
    }
    if (!plate_.IsRegistered()) plate_.RegisterThis();
    plate_.Show();
    plate_.Surface().Fill(kPlateFill, kPlateBorder);
    plate_.ForceRedraw();
    messages.SetBackdrop(&plate_);
    messages.SetRect(textRect_);
    messages.SetMessage(text);
}

bool NoticePlate::Hide(MessageLine& messages) {
    if (!plate_.IsRegistered()) return false;
    messages.ClearMessage();
    messages.SetBackdrop(nullptr);
    plate_.UnregisterThis();
    plate_.Hide();
    return true;
}

void NoticePlate::Refill() {
    if (plate_.IsRegistered()) plate_.Surface().Fill(kPlateFill, kPlateBorder);
}
