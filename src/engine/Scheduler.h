#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineHandle.h"

namespace com::ostrune::fennicrest {

// Runs the cooperative routines, frame by frame, on a clock that only moves in Advance: a
// headless run advances it as fast as it likes, the game advances it once per rendered frame.
// All on the main thread; routines may start and stop routines while they run.
class Scheduler {
  public:
    // Why the last failed routine ended.
    struct Failure {
        std::string Routine;
        std::string Message;
        std::exception_ptr Exception;
    };

    static constexpr double AccelerateTimeScale = 2.0;
    // Clock times within this distance count as equal: summed frame deltas drift.
    static constexpr double TimeTolerance = 1e-9;
    static bool Reached(double now, double deadline) { return now >= deadline - TimeTolerance; }
    static bool Passed(double now, double deadline) { return now > deadline + TimeTolerance; }

    // The game's scheduler. Never destroyed, so no routine frame dies during static teardown.
    static Scheduler& Instance();

    Scheduler() = default;
    // Stops whatever still runs.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `routine` right away up to its first suspension, then once per frame as its waits end.
    RoutineHandle Start(Routine routine, std::string name);
    void StopAll();

    // One frame: real time moves by the delta, scaled time by delta times the time scale; then
    // every routine whose wait is over resumes. Routines started during the frame wait for the
    // next.
    void Advance(double realDeltaSeconds);
    // Advances frames of `frameDelta` seconds until no routine is left or `maxFrames` have run;
    // true when idle.
    bool RunUntilIdle(int maxFrames = 100000, double frameDelta = 1.0 / 60.0);

    void SetTimeScale(double scale);
    double TimeScale() const { return _timeScale; }
    // Fast play: time scale 2 when on, 1 when off.
    void ApplyAccelerate(bool on) { SetTimeScale(on ? AccelerateTimeScale : 1.0); }

    // Real seconds since start-up; the time scale does not touch it.
    double RealTime() const { return _realTime; }
    double ScaledTime() const { return _scaledTime; }
    std::int64_t FrameCount() const { return _frameCount; }

    // Real seconds until the first routine parked on a clock wait is due (0 when one already
    // is); infinity when none is. Routines polling a condition are not counted: see Polling.
    double SecondsToNextTimedWake() const;
    // True when some routine waits on a condition or the next frame, checked every frame.
    bool Polling() const;

    // Routines not yet ended.
    std::size_t Count() const;
    bool Idle() const { return Count() == 0; }

    const std::optional<Failure>& LastError() const { return _lastError; }
    void ClearLastError() { _lastError.reset(); }

  private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    static bool WaitOver(RoutineState& state);
    void Prune();

    std::vector<std::shared_ptr<RoutineState>> _routines;
    double _timeScale = 1.0;
    double _realTime = 0;
    double _scaledTime = 0;
    std::int64_t _frameCount = 0;
    std::optional<Failure> _lastError;
};

}  // namespace com::ostrune::fennicrest
