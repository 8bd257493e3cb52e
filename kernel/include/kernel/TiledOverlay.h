// LuTiledOverlay: an overlay whose image is a grid of equally sized frames (left to right, then top to
// bottom), one shown at a time, with timed frame animation driven by the frame's draw pass.
#pragma once

#include "kernel/Overlay.h"

#include <cstdint>
#include <vector>

class LuTiledOverlay : public LuOverlay {
public:
    static constexpr unsigned kMaxAnimationSet = 1024;

    explicit LuTiledOverlay(int group = 0);

    // Steps the animation (when due), then draws the current frame.
    void DrawToBack() override;
    using LuOverlay::DrawToBack;
    // True while animating, else the overlay's rule.
    bool NeedsRedraw() override;

    // Shows frame `n`; false (nothing changes) when n is not a frame of the grid. Otherwise true when
    // the frame differs from the previous one.
    virtual bool SetCurrentImage(unsigned n);
    // Called when a play-once animation has shown its last frame.
    virtual void OnAnimationComplete() {}
    // An empty image of columns x rows frames of frameWidth x frameHeight.
    virtual bool Allocate(int columns, int frameWidth, int rows, int frameHeight);

    using LuOverlay::Init;
    // The picture (not dithered), cut into columns x rows frames of which the first `frames` are used.
    bool Init(const char* file, bool keyFromPixel00, int columns, int rows, int frames);
    bool Init(const char* file, const char* alphaFile, int columns, int rows, int frames);
    // Shares the other's image and grid.
    bool Init(const LuTiledOverlay& other);
    bool Init(const LuOverlay& other, int columns, int rows, int frames);

    unsigned GetCurrentImage() const { return currentFrame_; }
    // Step the frame number itself by one, modulo the animation set's length.
    void IncrementImage();
    void DecrementImage();

    // The frames an animation plays, in order (at most kMaxAnimationSet; more are cut off).
    void SetAnimationSet(const unsigned* frames, unsigned count);
    // first, first + 1, ..., last (ignored when last < first).
    void SetAnimationRange(unsigned first, unsigned last);
    // Minimum milliseconds between two frame steps.
    void SetAnimationDelay(unsigned ms) { delay_ = ms; }
    void StartAnimation(bool once = false, bool reverse = false);
    void StopAnimation() { animating_ = false; }
    bool IsAnimating() const { return animating_; }
    // Prepares the image for fast alpha blits of its frames.
    void Optimize();

    unsigned Columns() const { return columns_; }
    unsigned Rows() const { return rows_; }
    unsigned FrameCount() const { return frameCount_; }
    unsigned FrameWidth() const { return frameWidth_; }
    unsigned FrameHeight() const { return frameHeight_; }
    unsigned AnimationSetLength() const { return setLength_; }

protected:
    // Columns x rows frames over the current image; ignored when either is 0.
    void SetupGrid(int columns, int rows, int frames);

private:
    void StepAnimation();
    // Entry i of the animation set.
    unsigned SetFrame(unsigned i) const { return set_.empty() ? setFirst_ + i : set_[i]; }

    // The animation set: setLength_ frames, listed in set_, or while set_ is empty the run setFirst_,
    // setFirst_ + 1, ... (the grid's frames and SetAnimationRange need no list).
    std::vector<unsigned> set_;
    unsigned setFirst_ = 0;
    unsigned setLength_ = 0;
    unsigned rows_ = 1;
    unsigned columns_ = 1;
    unsigned frameWidth_ = 0;
    unsigned frameHeight_ = 0;
    unsigned currentFrame_ = 0;
    unsigned position_ = 0;
    unsigned frameCount_ = 1;
    bool playOnce_ = false;
    bool reverse_ = false;
    bool animating_ = false;
    uint32_t timer_;
    unsigned delay_ = 0;
};
