// The mouse pointer: frame 0 (the arrow) of "cursor.bmp" or one of the tools' frames, drawn by the
// window system so that it follows the mouse at once and costs the frame loop nothing.
#pragma once

class GamePointer {
public:
    static constexpr int kFrames = 9;

    // Shows the arrow; false when the platform draws no pictured pointers (the system's stays).
    bool Init();
    // Frame 0 arrow, 1 clone, 2 easy pick, 3 flip stack, 4 swap, 5 flip column, 6 spare, 7 zapper,
    // 8 link hand.
    void SetCurrentImage(unsigned frame);
    unsigned GetCurrentImage() const { return frame_; }

private:
    unsigned frame_ = 0;
    bool pictured_ = false;
};
