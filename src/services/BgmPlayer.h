#pragma once
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"

namespace com::ostrune::fennicrest {

// A scene's music: rotates its tracks, one a minute, from a random first one.
class BgmPlayer {
  public:
    static constexpr double TrackSeconds = 60;

    explicit BgmPlayer(std::vector<std::string> bgms) : _bgms(std::move(bgms)) {}
    ~BgmPlayer() { _routines.StopAll(); }
    BgmPlayer(const BgmPlayer&) = delete;
    BgmPlayer& operator=(const BgmPlayer&) = delete;

    // What the player does when it first becomes active; later calls do nothing.
    void OnEnable();
    const std::vector<std::string>& Bgms() const { return _bgms; }

  private:
    Routine ProcessPlay();

    std::vector<std::string> _bgms;
    bool _started = false;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
