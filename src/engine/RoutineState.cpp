#include "engine/RoutineState.h"

#include <utility>

namespace com::ostrune::fennicrest {

void RoutineState::Stop() {
    if (Done) return;
    if (Running) {
        StopRequested = true;
        return;
    }
    Destroy();
}

void RoutineState::Destroy() {
    // Marked first: destructors of the frame's locals may stop this routine again.
    Done = true;
    Ready = nullptr;
    Leaf = {};
    Next = {};
    if (Root) std::exchange(Root, {}).destroy();
}

}  // namespace com::ostrune::fennicrest
