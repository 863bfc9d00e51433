/*
 * Checks how coroutines run under a Scheduler. Start runs a routine at once up to its first
 * suspension, and each Advance moves the clocks by one frame and resumes what is due. Awaiting
 * another routine hands control to that child and takes it back, with its exception if it threw,
 * in the frame the child ends. The helper routines write frame numbers into a trace they hold by
 * reference, so the trace shows when each step ran. An exception that nobody catches ends up in
 * the handle, in LastError and in the log.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {
namespace {

// Frames at which a routine ran its steps.
using Trace = std::vector<std::int64_t>;

// Leaves steps + 1 entries: one before each suspension and one after the last. Started at frame 0
// with 3 steps it records 0, 1, 2, 3.
Routine ProcessFrames(Scheduler& clock, Trace& trace, int steps) {
    for (int i = 0; i < steps; ++i) {
        trace.push_back(clock.FrameCount());
        co_await NextFrame{};
    }
    trace.push_back(clock.FrameCount());
}

// Records only the frame in which the wait ended, so a trace of one number is the whole result.
Routine ProcessScaledWait(Scheduler& clock, Trace& trace, double seconds) {
    co_await WaitSeconds{seconds};
    trace.push_back(clock.FrameCount());
}

Routine ProcessRealWait(Scheduler& clock, Trace& trace, double seconds) {
    co_await WaitRealSeconds{seconds};
    trace.push_back(clock.FrameCount());
}

// Ends without ever suspending, which makes it the child that costs no frame.
Routine ProcessNothing() {
    co_return;
}

Routine ProcessParent(Scheduler& clock, Trace& trace, int childFrames) {
    trace.push_back(clock.FrameCount());
    co_await ProcessNothing();
    trace.push_back(clock.FrameCount());
    co_await ProcessFrames(clock, trace, childFrames);
    trace.push_back(clock.FrameCount());
}

// `done` is written only after the last child, so a loop that stops early leaves it unchanged.
Routine ProcessManyInstantChildren(int count, int& done) {
    for (int i = 0; i < count; ++i) co_await ProcessNothing();
    done = count;
}

// With 0 frames it throws before any suspension. The message is taken by value because a coroutine
// keeps its parameters in its frame, while a reference to a temporary would dangle after the first
// suspension.
Routine ProcessThrowAfter(int frames, std::string message) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    throw std::runtime_error(message);
}

Routine ProcessCatchChild(std::string& caught) {
    try {
        co_await ProcessThrowAfter(1, "child broke");
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
    // Suspends once more to show that a routine goes on normally after a caught exception. It
    // stands outside the handler because the language allows no co_await inside a catch block.
    co_await NextFrame{};
}

// Has no handler, so the child's exception passes through this routine and ends it as well.
Routine ProcessRethrowChild() {
    co_await ProcessThrowAfter(2, "deep failure");
}

// Holds `token` in its frame for as long as the frame lives.
Routine ProcessHold(std::shared_ptr<int> token, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
}

// Keeps one copy of the token in its own frame and gives another to the child, so both frames can
// be counted.
Routine ProcessHoldChild(std::shared_ptr<int> token) {
    co_await ProcessHold(token, 1000);
}

class RoutineTest : public ::testing::Test {
  protected:
    Scheduler _clock;
    Trace _trace;
};

TEST_F(RoutineTest, StartRunsToFirstSuspensionThenOneStepPerFrame) {
    // The entry for frame 0 is written inside Start, before any Advance.
    auto handle = _clock.Start(ProcessFrames(_clock, _trace, 3), "ProcessFrames");
    EXPECT_EQ(_trace, (Trace{0}));
    EXPECT_FALSE(handle.Done());
    _clock.Advance(0.1);
    _clock.Advance(0.1);
    EXPECT_EQ(_trace, (Trace{0, 1, 2}));
    _clock.Advance(0.1);
    EXPECT_EQ(_trace, (Trace{0, 1, 2, 3}));
    EXPECT_TRUE(handle.Done());
    EXPECT_FALSE(handle.Failed());
    EXPECT_TRUE(_clock.Idle());
}

// One wait and the frame it must end in. `Real` selects the unscaled clock, which TimeScale does
// not touch.
struct TimedWaitCase {
    const char* Label;
    double TimeScale;
    bool Real;
    double Seconds;
    double FrameDelta;
    std::int64_t ResumeFrame;
};

TEST_F(RoutineTest, TimedWaitsResumeOnTheFirstFrameTheirClockReaches) {
    // The scaled clock gains TimeScale * FrameDelta a frame: at 2x that is 0.5, so one second is
    // over at frame 2. A wait of 0.3 is still short at 0.25 and ends at 0.5, frame 2. Ten
    // additions of 0.1 come to slightly less than 1.0 in doubles, yet that wait must not slip to
    // frame 11.
    const TimedWaitCase cases[] = {
        {"scaled at 1x", 1, false, 1.0, 0.25, 4},
        {"scaled in fast play", 2, false, 1.0, 0.25, 2},
        {"real in fast play", 2, true, 1.0, 0.25, 4},
        {"real paused", 0, true, 0.5, 0.25, 2},
        {"drifting deltas", 1, false, 1.0, 0.1, 10},
        {"zero still yields a frame", 1, false, 0.0, 0.25, 1},
        {"between frames", 1, true, 0.3, 0.25, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // A new scheduler for each case, so that its frame count starts at 0.
        Scheduler clock;
        Trace trace;
        clock.SetTimeScale(c.TimeScale);
        clock.Start(c.Real ? ProcessRealWait(clock, trace, c.Seconds)
                           : ProcessScaledWait(clock, trace, c.Seconds),
                    "ProcessWait");
        // The limit of 100 frames turns a wait that never ends into a failure instead of a hang.
        ASSERT_TRUE(clock.RunUntilIdle(100, c.FrameDelta));
        EXPECT_EQ(trace, (Trace{c.ResumeFrame}));
    }
}

TEST_F(RoutineTest, ClocksAdvanceByDeltaAndScaledDelta) {
    _clock.ApplyAccelerate(true);
    EXPECT_EQ(_clock.TimeScale(), 2.0);
    // Half a second at 2x adds 1.0 to the scaled clock and the second half, at 1x, adds 0.5; the
    // real clock gains 0.5 both times.
    _clock.Advance(0.5);
    _clock.ApplyAccelerate(false);
    EXPECT_EQ(_clock.TimeScale(), 1.0);
    _clock.Advance(0.5);
    EXPECT_DOUBLE_EQ(_clock.RealTime(), 1.0);
    EXPECT_DOUBLE_EQ(_clock.ScaledTime(), 1.5);
    EXPECT_EQ(_clock.FrameCount(), 2);
}

TEST_F(RoutineTest, ParentResumesInTheFrameItsChildEnds) {
    _clock.Start(ProcessParent(_clock, _trace, 2), "ProcessParent");
    // The instant child does not cost the parent a frame.
    EXPECT_EQ(_trace, (Trace{0, 0, 0}));
    ASSERT_TRUE(_clock.RunUntilIdle(10, 0.1));
    // The child writes 1 and then 2 as it ends, and the parent writes its own 2 in that same
    // frame.
    EXPECT_EQ(_trace, (Trace{0, 0, 0, 1, 2, 2}));
}

TEST_F(RoutineTest, InstantChildrenInALoopDoNotGrowTheStack) {
    int done = 0;
    // If every finished child resumed its parent one call deeper, a million of them would exhaust
    // the native stack. All of them must also finish inside Start.
    auto handle = _clock.Start(ProcessManyInstantChildren(1000000, done), "ProcessMany");
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(done, 1000000);
}

TEST_F(RoutineTest, ParentCatchesItsChildsExceptionAtTheAwait) {
    std::string caught;
    auto handle = _clock.Start(ProcessCatchChild(caught), "ProcessCatchChild");
    _clock.Advance(0.1);
    EXPECT_EQ(caught, "child broke");
    ASSERT_TRUE(_clock.RunUntilIdle(10, 0.1));
    EXPECT_FALSE(handle.Failed());
    // An exception the parent handles counts as no failure, neither in the handle nor in the
    // scheduler.
    EXPECT_FALSE(_clock.LastError().has_value());
}

// Routes the default spdlog logger into a ring buffer, so that a test can compare what was logged.
class RoutineFailureTest : public RoutineTest {
  protected:
    void SetUp() override {
        _previous = spdlog::default_logger();
        _sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
        // Level and message only: a timestamp would make the lines impossible to compare.
        _sink->set_pattern("%l %v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", _sink));
    }
    // The default logger belongs to the whole process, so the previous one has to come back for
    // the tests that follow.
    void TearDown() override { spdlog::set_default_logger(_previous); }

    std::vector<std::string> Logged() { return _sink->last_formatted(); }

    std::shared_ptr<spdlog::logger> _previous;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
};

TEST_F(RoutineFailureTest, UncaughtExceptionEndsTheRoutineAndIsLoggedWithItsName) {
    auto failing = _clock.Start(ProcessRethrowChild(), "ProcessRethrowChild");
    auto bystander = _clock.Start(ProcessFrames(_clock, _trace, 5), "ProcessFrames");
    // The failing routine ends in frame 2 while the other one needs five, so the run goes on well
    // past the failure.
    ASSERT_TRUE(_clock.RunUntilIdle(10, 0.1));

    EXPECT_TRUE(failing.Failed());
    EXPECT_TRUE(failing.Done());
    EXPECT_THROW(std::rethrow_exception(failing.Error()), std::runtime_error);
    ASSERT_TRUE(_clock.LastError().has_value());
    EXPECT_EQ(_clock.LastError()->Routine, "ProcessRethrowChild");
    EXPECT_EQ(_clock.LastError()->Message, "deep failure");
    EXPECT_EQ(
        Logged(),
        (std::vector<std::string>{"error Routine ProcessRethrowChild failed: deep failure\n"}));
    // The others keep running.
    EXPECT_FALSE(bystander.Failed());
    EXPECT_EQ(_trace.size(), 6u);
}

TEST_F(RoutineFailureTest, ExceptionBeforeTheFirstSuspensionIsRecordedToo) {
    // The exception is thrown within Start itself, yet Start still returns a handle and does not
    // throw.
    auto handle = _clock.Start(ProcessThrowAfter(0, "at once"), "ProcessAtOnce");
    EXPECT_TRUE(handle.Failed());
    EXPECT_TRUE(_clock.Idle());
    ASSERT_TRUE(_clock.LastError().has_value());
    EXPECT_EQ(_clock.LastError()->Routine, "ProcessAtOnce");
    EXPECT_EQ(Logged().size(), 1u);
}

TEST(RoutineLifetimeTest, EveryWayOfEndingFreesTheFrames) {
    // Each frame alive holds a copy of the token, so a use count of 1 means that only this test
    // still owns it.
    auto token = std::make_shared<int>(0);
    {
        Routine never = ProcessHold(token, 1);
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1) << "destroying a routine that never ran";

    // The routine was never started, so assigning over it must destroy a frame that has not run
    // yet.
    Routine moved = ProcessHold(token, 1);
    moved = ProcessNothing();
    EXPECT_EQ(token.use_count(), 1) << "move-assigning over a routine";

    Scheduler clock;
    auto finished = clock.Start(ProcessHold(token, 1), "ProcessHold");
    clock.Advance(0.1);
    EXPECT_EQ(token.use_count(), 1) << "a routine that finished";

    auto stopped = clock.Start(ProcessHoldChild(token), "ProcessHoldChild");
    // Three owners: this test, the parent's frame and the frame of the child it awaits.
    EXPECT_EQ(token.use_count(), 3);
    stopped.Stop();
    EXPECT_EQ(token.use_count(), 1) << "stopping frees the child awaited too";
    EXPECT_TRUE(stopped.Done());

    {
        // The routine is still suspended when the block ends, so only the scheduler's destructor
        // can free its frames.
        Scheduler doomed;
        doomed.Start(ProcessHoldChild(token), "ProcessHoldChild");
    }
    EXPECT_EQ(token.use_count(), 1) << "a scheduler going away";
}

}  // namespace
}  // namespace com::ostrune::fennicrest
