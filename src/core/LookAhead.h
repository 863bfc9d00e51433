#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/HeadlessScreens.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {

class GameSession;

// Plays the run in play forward on a copy, to weigh a decision before it is taken. The copy is
// a game session of its own, loaded from the run's state text; its spins draw from seeds of a
// generator of its own, and the run's generator, archive record and coins are put back after
// every rollout, so the run goes on exactly as if nobody had looked ahead.
class LookAhead {
  public:
    struct Settings {
        int samples = 4;  // rollouts per candidate
        int horizon = 4;  // spins per rollout
    };

    LookAhead(uint64_t seed, Settings settings);
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    // Takes the run in play as it stands as the start of the rollouts, with fresh draws.
    void Capture();
    // The mean score of `act` then the horizon's spins over the samples; every candidate of one
    // capture meets the same draws. `act` works on the copy's instances (GameSlot::Instance()...).
    double Evaluate(const std::function<void()>& act);
    // True while a rollout plays: offers opened on the copy must not look ahead themselves.
    bool Busy() const { return _busy; }
    // Rollouts played so far.
    long Rollouts() const { return _rollouts; }

    // Money after the horizon's spins, goals paid at each task end reached; a goal not met
    // costs twice the goal on top and ends the rollout.
    static constexpr double FailedGoalWeight = 2.0;

  private:
    double Rollout(uint64_t seed, const std::function<void()>& act);
    void PlaySpin();

    Settings _settings;
    std::mt19937_64 _own;
    std::string _state;
    std::vector<uint64_t> _draws;
    std::unique_ptr<GameSession> _world;
    HeadlessScreens _screens;
    // Runs the copy's spins, apart from the routines of the run.
    Scheduler _spins;
    bool _busy = false;
    long _rollouts = 0;
};

}  // namespace com::ostrune::fennicrest
