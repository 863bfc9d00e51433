/*
 * Checks easing curves point by point, then runs whole tweens as routines on a scheduler that is
 * stepped by hand. The curve table evaluates each sample on its own. The fixture tests start
 * tweens in a RoutineGroup, advance the shared Scheduler in 0.1 s frames, and look at the values
 * handed to the setter or left on the node or audio channel. The Scheduler is a singleton, so the
 * engine is reset before and after each fixture test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTestSupport.h"
#include "engine/RoutineGroup.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessAudio.h"

namespace com::ostrune::fennicrest {
namespace {

struct CurvePoint {
    Ease ease;
    EaseParams params;
    float t;
    float expected;
};

void PrintTo(const CurvePoint& c, std::ostream* os) {
    *os << "ease " << static_cast<int>(c.ease) << " (" << c.params.overshootOrAmplitude << ", "
        << c.params.period << ") at " << c.t;
}

class EaseCurves : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(EaseCurves, MatchTheTweenLibrary) {
    const auto& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t, c.params), c.expected, 1e-5)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

// Empty braces take the default parameters. The table fits the usual back curve with an overshoot
// of 1.70158: InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and OutBack mirrors
// it.
constexpr EaseParams Back{};
constexpr EaseParams Bounce4{4, 1};  // the reel stop: four flashes fading out
constexpr EaseParams Flash4{4, 0};
constexpr EaseParams Flash3{3, 0};
constexpr EaseParams Flash2{2, 0};

// Four flashes split the time into quarters. At 0.125 the first quarter is half done, and easing
// out gives 1 - 0.5 * 0.5 = 0.75. Bounce4 expects half of the undamped value there, 0.375.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseCurves,
    ::testing::Values(
        CurvePoint{Ease::Linear, {}, 0.3f, 0.3f}, CurvePoint{Ease::InBack, Back, 0, 0},
        CurvePoint{Ease::InBack, Back, 1, 1}, CurvePoint{Ease::InBack, Back, 0.5f, -0.0876975f},
        CurvePoint{Ease::OutBack, Back, 0, 0}, CurvePoint{Ease::OutBack, Back, 0.5f, 1.0876975f},
        CurvePoint{Ease::OutBack, Back, 1, 1},
        // Undamped flashes swing fully out and back.
        CurvePoint{Ease::OutFlash, Flash4, 0.25f, 1}, CurvePoint{Ease::OutFlash, Flash4, 0.5f, 0},
        CurvePoint{Ease::OutFlash, Flash4, 0.75f, 1},
        CurvePoint{Ease::OutFlash, Flash4, 0.125f, 0.75f},
        // An even count ends on the start value, an odd one on the end.
        CurvePoint{Ease::OutFlash, Flash4, 1, 0}, CurvePoint{Ease::OutFlash, Flash3, 1, 1},
        // Period 1 weakens the flashes to nothing by the end.
        CurvePoint{Ease::OutFlash, Bounce4, 0, 0},
        CurvePoint{Ease::OutFlash, Bounce4, 0.125f, 0.375f},
        CurvePoint{Ease::OutFlash, Bounce4, 0.25f, 0.5f},
        CurvePoint{Ease::OutFlash, Bounce4, 0.5f, 0}, CurvePoint{Ease::OutFlash, Bounce4, 1, 0},
        CurvePoint{Ease::InOutFlash, Flash2, 0.25f, 0.5f},
        CurvePoint{Ease::InOutFlash, Flash2, 0.5f, 1}, CurvePoint{Ease::InOutFlash, Flash2, 1, 0}));

class Tweens : public ::testing::Test {
  protected:
    void SetUp() override { enginetest::ResetEngine(); }
    void TearDown() override { enginetest::ResetEngine(); }
    // Frames of 0.1 s until the scheduler is idle; the number of frames run.
    int RunToEnd() {
        int frames = 0;
        // The cap of 1000 frames lets a tween that never finishes fail its checks instead of
        // hanging the run.
        while (!Scheduler::Instance().Idle() && frames < 1000) {
            Scheduler::Instance().Advance(0.1);
            ++frames;
        }
        return frames;
    }
    RoutineGroup _group;
};

TEST_F(Tweens, FloatAppliesStartAtOnceAndEndExactly) {
    std::vector<float> seen;
    _group.Start(TweenFloat(2, 4, 0.4f, Ease::Linear, [&](float v) { seen.push_back(v); }),
                 "TweenFloat");
    // Start already runs the routine up to its first wait, before any Advance. Four frames then
    // add one call each, and seen[2] is the value at 0.2 s: 2 + 2 * 0.5 = 3.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 2);
    EXPECT_EQ(RunToEnd(), 4);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[2], 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(seen.back(), 4) << "the end value, not an overshoot";
}

TEST_F(Tweens, ScaledTweensFollowTheTimeScaleAndRealOnesDoNot) {
    // At scale 2 the two frames below count as 0.4 s for the scaled tween but 0.2 s for the one
    // flagged true, which stands half-way.
    Scheduler::Instance().SetTimeScale(2);
    float scaled = 0, real = 0;
    auto a = _group.Start(TweenFloat(0, 1, 0.4f, Ease::Linear, [&](float v) { scaled = v; }), "a");
    auto b = _group.Start(TweenFloat(
                              0, 1, 0.4f, Ease::Linear, [&](float v) { real = v; }, {}, true),
                          "b");
    Scheduler::Instance().Advance(0.1);
    Scheduler::Instance().Advance(0.1);
    EXPECT_TRUE(a.Done()) << "0.2 real seconds are 0.4 scaled seconds";
    EXPECT_FLOAT_EQ(scaled, 1);
    EXPECT_FALSE(b.Done());
    EXPECT_NEAR(real, 0.5f, 1e-4);
}

TEST_F(Tweens, EvenFlashBounceSettlesOnTheStart) {
    float offset = -1;
    _group.Start(TweenFloat(0, 0.4f, 0.2f, Ease::OutFlash, [&](float v) { offset = v; }, {4, 1}),
                 "bounce");
    RunToEnd();
    EXPECT_FLOAT_EQ(offset, 0);
}

// The coroutine keeps both references across its waits, so node and marks must outlive it; the
// caller runs it to the end before they go.
Routine ProcessSequence(UiNode& node, std::vector<double>& marks) {
    co_await TweenMove(node, {100, 0}, 0.2f, Ease::Linear);
    marks.push_back(Scheduler::Instance().ScaledTime());
    co_await WaitSeconds{0.3};
    co_await TweenScale(node, {2, 2}, 0.2f, Ease::OutBack);
    marks.push_back(Scheduler::Instance().ScaledTime());
    co_await TweenAlpha(node, 0, 0, Ease::Linear);
}

TEST_F(Tweens, SequencesAndDelaysChainByAwaiting) {
    auto node = std::make_shared<UiNode>("n");
    std::vector<double> marks;
    const double start = Scheduler::Instance().ScaledTime();
    _group.Start(ProcessSequence(*node, marks), "ProcessSequence");
    RunToEnd();
    ASSERT_EQ(marks.size(), 2u);
    // Each step begins when the one before it ends, with no frame lost: 0.2 for the move, then 0.3
    // + 0.2 more make 0.7.
    EXPECT_NEAR(marks[0] - start, 0.2, 1e-6);
    EXPECT_NEAR(marks[1] - start, 0.7, 1e-6);
    EXPECT_EQ(node->Position, (Vec2{100, 0}));
    EXPECT_EQ(node->Scale, (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(node->Alpha, 0) << "a zero-length tween jumps to its end";
}

TEST_F(Tweens, ANodeTweenEndsQuietlyWhenItsNodeGoes) {
    auto node = std::make_shared<UiNode>("n");
    auto handle = _group.Start(TweenMove(*node, {50, 50}, 1, Ease::Linear), "move");
    Scheduler::Instance().Advance(0.1);
    // Drops the test's owning pointer in mid-tween. The next frame must end the routine, not the
    // rest of its 1 s.
    node.reset();
    Scheduler::Instance().Advance(0.1);
    EXPECT_TRUE(handle.Done());
    EXPECT_FALSE(handle.Failed());
}

TEST_F(Tweens, VolumeTweenStartsFromTheChannelsVolume) {
    HeadlessAudio audio;
    audio.PlayClip("bgm", 0.8f, true, 0);
    // No start value is passed: the fade begins at the 0.8 the clip plays with, so half-way it is
    // (0.8 + 0.2) / 2 = 0.5.
    _group.Start(TweenVolume(0, 0.2f, 0.4f, Ease::Linear, false, &audio), "fade");
    Scheduler::Instance().Advance(0.2);
    EXPECT_NEAR(audio.ChannelVolume(0), 0.5f, 1e-4);
    RunToEnd();
    EXPECT_FLOAT_EQ(audio.ChannelVolume(0), 0.2f);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
