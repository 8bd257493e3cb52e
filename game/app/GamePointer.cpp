// The mouse pointer.
#include "app/GamePointer.h"

#include "kernel/Input.h"

namespace {

constexpr const char* kPicture = "cursor.bmp";
// The arrow's tip within a frame.
constexpr int kHotX = 1;
constexpr int kHotY = 1;

}  // namespace

bool GamePointer::Init() {
    frame_ = 0;
    pictured_ = MIVOR::SetPointerPicture(kPicture, kFrames, 0, kHotX, kHotY);
    return pictured_;
}

void GamePointer::SetCurrentImage(unsigned frame) {
    if (frame >= static_cast<unsigned>(kFrames) || frame == frame_) return;
    frame_ = frame;
    if (pictured_) MIVOR::SetPointerPicture(kPicture, kFrames, static_cast<int>(frame), kHotX, kHotY);
}
