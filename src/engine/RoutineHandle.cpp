/*
 * Forwards each query to the shared routine state, with a fallback answer for an empty handle.
 */
#include "engine/RoutineHandle.h"

#include "engine/RoutineState.h"

namespace com::ostrune::fennicrest {

void RoutineHandle::Stop() {
    if (_state) _state->Stop();
}

bool RoutineHandle::Done() const {
    return !_state || _state->Done;
}

bool RoutineHandle::Failed() const {
    return _state && _state->Failed;
}

std::exception_ptr RoutineHandle::Error() const {
    return _state ? _state->Error : nullptr;
}

const std::string& RoutineHandle::Name() const {
    // Static, so the returned reference stays valid for an empty handle.
    static const std::string none;
    return _state ? _state->Name : none;
}

}  // namespace com::ostrune::fennicrest
