#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineHandle.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {

// Fire-and-forget routines of one owner (a scene object, the game controller): they end when
// the owner does, so none outlives the object its frames point into.
// The scheduler must outlive the group.
class RoutineGroup {
  public:
    explicit RoutineGroup(Scheduler& scheduler = Scheduler::Instance()) : _scheduler(&scheduler) {}
    ~RoutineGroup() { StopAll(); }
    RoutineGroup(const RoutineGroup&) = delete;
    RoutineGroup& operator=(const RoutineGroup&) = delete;

    RoutineHandle Start(Routine routine, std::string name);
    void StopAll();
    // Routines of the group not yet ended.
    std::size_t Count() const;

  private:
    Scheduler* _scheduler;
    std::vector<RoutineHandle> _handles;
};

}  // namespace com::ostrune::fennicrest
