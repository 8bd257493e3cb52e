// What a change of the logical screen costs the window it is shown in: the output pixels a changed
// rectangle reaches once scaled, and, for drivers that hand out window buffers of some age, what such a
// buffer still lacks. Plain arithmetic on rectangles; the GL engine's presenter asks it before drawing.
#pragma once

#include <cstddef>
#include <deque>

#include "common/Geometry.h"
#include "enginekit/Damage.h"

namespace ENGINEKIT {

// The output pixels whose shown value may depend on the logical pixels of `changed`, when the logical
// screen of `logical` is shown in `box` (FitLogicalScreen). At a whole-number scale a logical pixel is a
// square of output pixels; otherwise the picture is filtered, so an output pixel also depends on the
// logical pixels next to the one it falls in: the change is widened by one logical pixel and rounded
// outwards. Clipped to the box; empty for an empty change.
LuRect OutputAreaOf(const LuRect& changed, const Letterbox& box, CSize logical);

// The output areas of the last few presents, newest first, for a window whose buffers come back after
// a swap holding the frame of `age` presents ago (EGL_EXT_buffer_age, GLX_EXT_buffer_age).
class SwapHistory {
public:
    static constexpr size_t kKept = 4;

    // A present that changed `shown` of the window (the whole window when it was drawn whole).
    void Record(const Damage& shown);
    // The window's size changed or its buffers were made again: nothing older is known.
    void Forget() { presents_.clear(); }
    // What a buffer of `age` lacks of the last frame, added to `out`; false when it is not known (age 0
    // means new contents, and an age beyond the record is too old): then the whole window is drawn.
    bool Missing(int age, Damage& out) const;

private:
    std::deque<Damage> presents_;
};

}  // namespace ENGINEKIT
