/*
 * Checks how routines wait on objects that offer a KeepWaiting poll. Starting a routine runs it up
 * to its co_await and polls once at once; after that each Advance polls again, and the routine
 * goes on in the frame where the answer is false. Small coroutines await an object and note the
 * frame, and for some the result, in a record the test then reads. The counting and throwing waits
 * share no base class with the library's own, so the poll method alone makes an object awaitable
 * here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/CallbackYield.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "engine/TimeOutYield.h"

namespace com::ostrune::fennicrest {
namespace {

struct Resumed {
    // Empty until the routine gets past its await, which keeps "never resumed" apart from "resumed
    // in frame 0".
    std::optional<std::int64_t> Frame;
    double RealTime = 0;
    std::string Value;
};

// The wait is taken by value so that the suspended coroutine shares its ownership. The scheduler
// and the record are references and must outlive the routine.
Routine ProcessAwait(Scheduler& clock, std::shared_ptr<CallbackYield> wait, Resumed& out) {
    co_await wait;
    out.Frame = clock.FrameCount();
}

template <class Yield>
Routine ProcessAwaitResult(Scheduler& clock, std::shared_ptr<Yield> wait, Resumed& out) {
    co_await wait;
    out.Frame = clock.FrameCount();
    out.RealTime = clock.RealTime();
    // Copies the result at the moment of resuming, so a later Finish on the same object cannot
    // change what was noted.
    out.Value = wait->Result;
}

// Counts its polls; ends once `polls` have been answered.
struct CountingWait {
    int Polls = 0;
    int WaitFor = 0;
    // Counts before comparing: with WaitFor 3, polls 1 to 3 answer true and the fourth ends the
    // wait. With 0 the first poll already ends it.
    bool KeepWaiting() { return ++Polls <= WaitFor; }
};

Routine ProcessAwaitCounting(std::shared_ptr<CountingWait> wait) {
    co_await wait;
}

struct BrokenWait {
    bool KeepWaiting() {
        if (Broken) throw std::runtime_error("poll broke");
        return true;
    }
    bool Broken = false;
};

Routine ProcessCatchPoll(std::shared_ptr<BrokenWait> wait, std::string& caught) {
    try {
        co_await wait;
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
}

class WaitObjectTest : public ::testing::Test {
  protected:
    Scheduler _clock;
    Resumed _resumed;
};

TEST_F(WaitObjectTest, CallbackYieldEndsOnThePollAfterFinish) {
    auto wait = std::make_shared<CallbackYield>();
    _clock.Start(ProcessAwait(_clock, wait, _resumed), "ProcessAwait");
    _clock.Advance(0.1);
    _clock.Advance(0.1);
    EXPECT_FALSE(_resumed.Frame);
    wait->Finish();
    // Finish only marks the object. The routine is not resumed from inside the call but by the
    // next poll, in frame 3.
    EXPECT_FALSE(_resumed.Frame);
    _clock.Advance(0.1);
    EXPECT_EQ(_resumed.Frame, 3);
}

TEST_F(WaitObjectTest, FinishedBeforeTheAwaitDoesNotCostAFrame) {
    auto wait = std::make_shared<CallbackYield>();
    wait->Finish();
    _clock.Start(ProcessAwait(_clock, wait, _resumed), "ProcessAwait");
    // The poll made during Start already answers false, so the routine runs through before any
    // Advance.
    EXPECT_EQ(_resumed.Frame, 0);
}

TEST_F(WaitObjectTest, PolledOncePerFrame) {
    auto wait = std::make_shared<CountingWait>();
    wait->WaitFor = 3;
    auto handle = _clock.Start(ProcessAwaitCounting(wait), "ProcessAwaitCounting");
    // This poll belongs to Start. Two frames bring the count to 3, and the third frame makes the
    // fourth poll, which ends the wait.
    EXPECT_EQ(wait->Polls, 1);
    _clock.Advance(0.1);
    _clock.Advance(0.1);
    EXPECT_EQ(wait->Polls, 3);
    EXPECT_FALSE(handle.Done());
    _clock.Advance(0.1);
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(wait->Polls, 4);
}

TEST_F(WaitObjectTest, CallbackYieldWithResultHandsTheResultOver) {
    auto wait = std::make_shared<CallbackYieldT<std::string>>();
    EXPECT_TRUE(wait->KeepWaiting());
    _clock.Start(ProcessAwaitResult(_clock, wait, _resumed), "ProcessAwaitResult");
    wait->Finish("yes");
    _clock.Advance(0.1);
    EXPECT_EQ(_resumed.Value, "yes");
}

TEST_F(WaitObjectTest, TimeOutRunsOnRealTimeWhateverTheTimeScale) {
    for (double scale : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(scale);
        Scheduler clock;
        Resumed resumed;
        clock.SetTimeScale(scale);
        auto wait = std::make_shared<TimeOutYield<std::string>>(20.0, "timeout", clock);
        clock.Start(ProcessAwaitResult(clock, wait, resumed), "ProcessAwaitResult");
        // Exactly at the deadline the wait goes on: it ends once real time is past it.
        for (int frame = 0; frame < 40; ++frame) clock.Advance(0.5);
        EXPECT_DOUBLE_EQ(clock.RealTime(), 20.0);
        EXPECT_FALSE(resumed.Frame);
        clock.Advance(0.5);
        EXPECT_EQ(resumed.Frame, 41);
        EXPECT_EQ(resumed.Value, "timeout");
    }
}

TEST_F(WaitObjectTest, TimeOutDeadlineCountsFromItsCreation) {
    _clock.Advance(5.0);
    auto wait = std::make_shared<TimeOutYield<std::string>>(1.0, "timeout", _clock);
    // Created at real time 5.0 with 1.0 to run, so the deadline is 6.0; the step of 1.5 then
    // reaches 6.5. No routine is needed, as the object reads the clock it was given.
    EXPECT_DOUBLE_EQ(wait->Deadline(), 6.0);
    _clock.Advance(1.5);
    EXPECT_FALSE(wait->KeepWaiting());
}

TEST_F(WaitObjectTest, TimeOutFinishedBeforeItsDeadlineEndsOnTheNextPoll) {
    auto wait = std::make_shared<TimeOutYield<std::string>>(20.0, "timeout", _clock);
    _clock.Start(ProcessAwaitResult(_clock, wait, _resumed), "ProcessAwaitResult");
    _clock.Advance(1.0);
    wait->Finish("answer");
    _clock.Advance(1.0);
    // Real time is only 2.0 of 20, so it is Finish that ends the wait, and its answer replaces the
    // preset "timeout".
    EXPECT_EQ(_resumed.Frame, 2);
    EXPECT_EQ(_resumed.Value, "answer");
}

TEST_F(WaitObjectTest, FinishAfterTheTimeOutOverwritesOnlyTheResult) {
    auto wait = std::make_shared<TimeOutYield<std::string>>(1.0, "timeout", _clock);
    _clock.Start(ProcessAwaitResult(_clock, wait, _resumed), "ProcessAwaitResult");
    ASSERT_TRUE(_clock.RunUntilIdle(10, 1.0));
    wait->Finish("late");
    // The routine has already taken its copy, so the late answer reaches the object's Result but
    // not the record.
    EXPECT_EQ(_resumed.Value, "timeout");
    EXPECT_EQ(wait->Result, "late");
    EXPECT_FALSE(wait->KeepWaiting());
}

TEST_F(WaitObjectTest, PollThatThrowsRaisesInsideTheWaitingRoutine) {
    auto wait = std::make_shared<BrokenWait>();
    std::string caught;
    auto handle = _clock.Start(ProcessCatchPoll(wait, caught), "ProcessCatchPoll");
    // A first healthy poll makes sure the routine is suspended, so the exception comes from a poll
    // made by the scheduler and not from the one in Start.
    _clock.Advance(0.1);
    wait->Broken = true;
    _clock.Advance(0.1);
    EXPECT_EQ(caught, "poll broke");
    EXPECT_TRUE(handle.Done());
    // The exception surfaces at the co_await, where the routine's own catch handles it; it then
    // ends normally and does not count as failed.
    EXPECT_FALSE(handle.Failed());
}

TEST_F(WaitObjectTest, NullWaitObjectFailsTheRoutine) {
    auto handle = _clock.Start(ProcessAwait(_clock, nullptr, _resumed), "ProcessAwait");
    // The failure shows right after Start, without a frame, and the code behind the await never
    // runs.
    EXPECT_TRUE(handle.Failed());
    EXPECT_FALSE(_resumed.Frame);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
