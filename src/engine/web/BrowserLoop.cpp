#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserLoop.h"

#include <emscripten.h>

#include <utility>

namespace com::ostrune::fennicrest {

namespace {

std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}

void OnAnimationFrame() {
    if (Frame() && Frame()()) return;
    emscripten_cancel_main_loop();
    Frame() = nullptr;
}

}  // namespace

void RunOnAnimationFrames(std::function<bool()> frame) {
    Frame() = std::move(frame);
    // 0 frames a second: the browser's own animation frames, paused with a hidden tab. The
    // call does not return to the caller; the stack is left as it is.
    emscripten_set_main_loop(OnAnimationFrame, 0, 1);
}

}  // namespace com::ostrune::fennicrest
#endif
