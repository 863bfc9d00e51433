/*
 * Checks the Scheduler itself: stopping, starting during a frame, running until idle, and telling
 * how long it may sleep. The routines report through references to counters and flags of the test,
 * which show whether code behind a suspension was ever reached. Stopping a suspended routine ends
 * it on the spot, while one that stops itself runs on to its next suspension. A RoutineGroup ties
 * routines to an owner and stops them when it is destroyed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {
namespace {

// Counts the frames it lived through; `limit` < 0 runs forever.
Routine ProcessCount(int& frames, int limit = -1) {
    // The limit is compared with the caller's counter, not with a count of its own. A limit of 0
    // ends the routine without a suspension, and a larger one ends it in the frame that makes the
    // last count.
    while (limit < 0 || frames < limit) {
        co_await NextFrame{};
        ++frames;
    }
}

Routine ProcessStopAfterAFrame(RoutineHandle& target, bool& ranPastStop, bool& reachedEnd) {
    // The handle is a reference that is read only after this suspension, so the caller may still
    // assign it once Start has returned.
    co_await NextFrame{};
    target.Stop();
    ranPastStop = true;
    co_await NextFrame{};
    reachedEnd = true;
}

Routine ProcessStopAll(Scheduler& scheduler, int& after) {
    co_await NextFrame{};
    scheduler.StopAll();
    // StopAll covers the routine that calls it too, so this suspension is its last and `after`
    // stays 0.
    co_await NextFrame{};
    ++after;
}

Routine ProcessSpawn(Scheduler& scheduler, int& childFrames) {
    co_await NextFrame{};
    scheduler.Start(ProcessCount(childFrames, 1), "ProcessCount");
}

class SchedulerTest : public ::testing::Test {
  protected:
    Scheduler _scheduler;
};

Routine ProcessWaitScaled(double seconds) {
    co_await WaitSeconds{seconds};
}

Routine ProcessWaitReal(double seconds) {
    co_await WaitRealSeconds{seconds};
}

// An idle window sleeps until the first clock wait is due; polled waits are only flagged.
TEST_F(SchedulerTest, KnowsWhenTheNextClockWaitIsDue) {
    // Infinity stands for no timed wait at all.
    EXPECT_EQ(_scheduler.SecondsToNextTimedWake(), std::numeric_limits<double>::infinity());
    EXPECT_FALSE(_scheduler.Polling());
    _scheduler.SetTimeScale(2);
    _scheduler.Start(ProcessWaitScaled(1.0), "scaled");  // half a real second at scale 2
    _scheduler.Start(ProcessWaitReal(0.8), "real");
    EXPECT_NEAR(_scheduler.SecondsToNextTimedWake(), 0.5, 1e-9);
    EXPECT_FALSE(_scheduler.Polling());
    // Of the 0.5 s left, 0.2 pass. After the next 0.3 the scaled wait ends, and the real one has
    // 0.8 - 0.5 = 0.3 to go.
    _scheduler.Advance(0.2);
    EXPECT_NEAR(_scheduler.SecondsToNextTimedWake(), 0.3, 1e-9);
    _scheduler.Advance(0.3);
    EXPECT_NEAR(_scheduler.SecondsToNextTimedWake(), 0.3, 1e-9) << "the scaled wait is over";
    int frames = 0;
    // A routine that waits for the next frame has no due time, so it shows in Polling instead.
    _scheduler.Start(ProcessCount(frames), "count");
    EXPECT_TRUE(_scheduler.Polling());
    _scheduler.StopAll();
    EXPECT_EQ(_scheduler.SecondsToNextTimedWake(), std::numeric_limits<double>::infinity());
}

TEST_F(SchedulerTest, StoppedRoutineNeverResumes) {
    int frames = 0;
    auto handle = _scheduler.Start(ProcessCount(frames), "ProcessCount");
    _scheduler.Advance(0.1);
    handle.Stop();
    // A second Stop on an ended routine changes nothing.
    handle.Stop();
    _scheduler.Advance(0.1);
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(handle.Done());
    EXPECT_FALSE(handle.Failed());
    EXPECT_TRUE(_scheduler.Idle());
}

TEST_F(SchedulerTest, RoutineCanStopAnother) {
    int frames = 0;
    bool ranPastStop = false, reachedEnd = false;
    auto other = _scheduler.Start(ProcessCount(frames), "ProcessCount");
    _scheduler.Start(ProcessStopAfterAFrame(other, ranPastStop, reachedEnd), "ProcessStop");
    ASSERT_TRUE(_scheduler.RunUntilIdle(10, 0.1));
    EXPECT_TRUE(other.Done());
    // It was started first, so in frame 1 it counts once before the other routine stops it.
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(reachedEnd);
}

TEST_F(SchedulerTest, RoutineStoppingItselfEndsAtItsNextSuspension) {
    bool ranPastStop = false, reachedEnd = false;
    // Declared ahead of Start because the routine needs a reference to its own handle.
    RoutineHandle self;
    self = _scheduler.Start(ProcessStopAfterAFrame(self, ranPastStop, reachedEnd), "ProcessStop");
    _scheduler.Advance(0.1);
    // The code after Stop still ran, up to the next suspension.
    EXPECT_TRUE(ranPastStop);
    EXPECT_TRUE(self.Done());
    ASSERT_TRUE(_scheduler.RunUntilIdle(10, 0.1));
    EXPECT_FALSE(reachedEnd);
}

TEST_F(SchedulerTest, StopAllFromInsideARoutineEndsEveryRoutine) {
    int frames = 0, after = 0;
    _scheduler.Start(ProcessCount(frames), "ProcessCount");
    _scheduler.Start(ProcessStopAll(_scheduler, after), "ProcessStopAll");
    _scheduler.RunUntilIdle(10, 0.1);
    EXPECT_TRUE(_scheduler.Idle());
    EXPECT_EQ(after, 0);
}

TEST_F(SchedulerTest, RoutineStartedDuringAFrameWaitsForTheNext) {
    int childFrames = 0;
    _scheduler.Start(ProcessSpawn(_scheduler, childFrames), "ProcessSpawn");
    // The spawning routine ends in this frame. The child has run to its first suspension within
    // Start but is not resumed before the next frame, so one routine is left and its count is 0.
    _scheduler.Advance(0.1);
    EXPECT_EQ(_scheduler.Count(), 1u);
    EXPECT_EQ(childFrames, 0);
    _scheduler.Advance(0.1);
    EXPECT_EQ(childFrames, 1);
    EXPECT_TRUE(_scheduler.Idle());
}

TEST_F(SchedulerTest, RunUntilIdleStopsAtMaxFrames) {
    int frames = 0;
    // With nothing to run it returns at once and uses no frame, which is why the count below is
    // exactly 3.
    EXPECT_TRUE(_scheduler.RunUntilIdle(100, 0.5));
    _scheduler.Start(ProcessCount(frames, 3), "ProcessCount");
    EXPECT_TRUE(_scheduler.RunUntilIdle(100, 0.5));
    EXPECT_EQ(_scheduler.FrameCount(), 3);

    auto endless = _scheduler.Start(ProcessCount(frames), "ProcessEndless");
    EXPECT_FALSE(_scheduler.RunUntilIdle(5, 0.5));
    // Three frames from before and the five allowed here make 8, and 8 * 0.5 s gives 4.0.
    EXPECT_EQ(_scheduler.FrameCount(), 8);
    EXPECT_DOUBLE_EQ(_scheduler.RealTime(), 4.0);
}

TEST_F(SchedulerTest, EmptyOrInstantRoutineIsDoneAtStart) {
    // A default-made Routine holds no coroutine, and its handle is done from the start.
    EXPECT_TRUE(_scheduler.Start(Routine{}, "ProcessNone").Done());
    int frames = 0;
    EXPECT_TRUE(_scheduler.Start(ProcessCount(frames, 0), "ProcessInstant").Done());
    EXPECT_TRUE(_scheduler.Idle());
}

TEST_F(SchedulerTest, GroupEndsItsRoutinesWithItsOwner) {
    int owned = 0, free = 0;
    auto bystander = _scheduler.Start(ProcessCount(free), "ProcessFree");
    // Declared outside the block so that it can be asked after the group has gone.
    RoutineHandle handle;
    {
        RoutineGroup group(_scheduler);
        handle = group.Start(ProcessCount(owned), "ProcessOwned");
        group.Start(ProcessCount(owned, 0), "ProcessInstant");
        // The second routine ended within Start, so the group counts only the first.
        EXPECT_EQ(group.Count(), 1u);
        _scheduler.Advance(0.1);
    }
    EXPECT_TRUE(handle.Done());
    _scheduler.Advance(0.1);
    // The owned routine lived through one frame and the free one through both.
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(free, 2);
    EXPECT_FALSE(bystander.Done());
}

TEST(SchedulerInstanceTest, IsOneProcessWideScheduler) {
    EXPECT_EQ(&Scheduler::Instance(), &Scheduler::Instance());
}

}  // namespace
}  // namespace com::ostrune::fennicrest
