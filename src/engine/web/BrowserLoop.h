#pragma once
#include <functional>

namespace com::ostrune::fennicrest {

// Calls `frame` on every animation frame of the browser until it returns false, then stops.
// Returns to the browser at once: what the frames use must not live on the caller's stack.
void RunOnAnimationFrames(std::function<bool()> frame);

}  // namespace com::ostrune::fennicrest
