/*
 * Starts routines on a scheduler and remembers their handles so that they can be stopped together.
 * Ended handles are dropped at the next Start.
 */
#include "engine/RoutineGroup.h"

#include <algorithm>
#include <utility>

namespace com::ostrune::fennicrest {

RoutineHandle RoutineGroup::Start(Routine routine, std::string name) {
    std::erase_if(_handles, [](const RoutineHandle& handle) { return handle.Done(); });
    auto handle = _scheduler->Start(std::move(routine), std::move(name));
    // A routine that ended within its first steps needs no stopping later.
    if (!handle.Done()) _handles.push_back(handle);
    return handle;
}

void RoutineGroup::StopAll() {
    // Moved out first: freeing a frame may start routines in this group again.
    auto handles = std::exchange(_handles, {});
    for (auto& handle : handles) handle.Stop();
}

// Ended handles may linger until the next Start, so the vector's size would overcount.
std::size_t RoutineGroup::Count() const {
    return std::count_if(_handles.begin(), _handles.end(),
                         [](const RoutineHandle& handle) { return !handle.Done(); });
}

}  // namespace com::ostrune::fennicrest
