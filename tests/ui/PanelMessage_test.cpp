/*
 * Tests the overlay that shows short tips and yes/no questions. Callers use static functions,
 * which reach the live panel through PanelMessage::Instance, so SetUp must build a panel before a
 * test can see anything. A tip is timed by the scheduler's scaled clock and keeps the panel's
 * update enabled until it hides; a question stays up until one of its buttons is pressed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/PanelMessage.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class PanelMessageTest : public PopupFixture {
  protected:
    void SetUp() override {
        // Animations are switched off for the board.
        Begin(OneMark(101), false);
        InitAudio();
        panel = Build<PanelMessage>("PanelMessage");
    }
    void TearDown() override {
        // The panel is destroyed before the fixture takes down what it was built on.
        panel.reset();
        PopupFixture::TearDown();
    }
    float TipAlpha() { return panel->TipImage().Image->color.a; }
    std::unique_ptr<PanelMessage> panel;
};

TEST_F(PanelMessageTest, StartsWithNothingShown) {
    EXPECT_FALSE(Visible("PanelMessage/tip"));
    EXPECT_FALSE(Visible("PanelMessage/box"));
    EXPECT_FALSE(panel->UpdateEnabled());
    EXPECT_DOUBLE_EQ(panel->Duration(), 2);
}

TEST_F(PanelMessageTest, ATipStaysOpaqueForThirtyPercentThenFadesAndGoes) {
    Audio().ClearCalls();
    PanelMessage::ShowTip("没有移除次数了", 1.5);
    EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"error"});
    EXPECT_TRUE(Visible("PanelMessage/tip"));
    EXPECT_EQ(Text("PanelMessage/tip/text"), "没有移除次数了");
    EXPECT_TRUE(panel->UpdateEnabled());

    struct Sample {
        double at;  // seconds since the tip
        float alpha;
    };
    // a = (hide - now) / duration + 0.3, at most 1.
    const Sample samples[] = {{0.2, 1.0f}, {0.45, 1.0f}, {0.75, 0.8f}, {1.2, 0.5f}, {1.5, 0.3f}};
    double start = Scheduler::Instance().ScaledTime();
    for (const auto& s : samples) {
        // Waits up to a point measured from the start, so the overshoot of whole frames does not
        // add up. One frame changes alpha by about 0.011, within the tolerance of 0.02.
        Advance(start + s.at - Scheduler::Instance().ScaledTime());
        SCOPED_TRACE(s.at);
        EXPECT_TRUE(Visible("PanelMessage/tip"));
        EXPECT_NEAR(TipAlpha(), s.alpha, 0.02f);
        EXPECT_NEAR(panel->TipLabel().Text->color.a, s.alpha, 0.02f);
        EXPECT_EQ(panel->TipLabel().Text->color.r, 1.0f) << "white text";
        EXPECT_EQ(panel->TipImage().Image->color.r, 0.0f) << "black background";
    }
    Frames();
    EXPECT_FALSE(Visible("PanelMessage/tip"));
    EXPECT_FALSE(panel->UpdateEnabled());
}

TEST_F(PanelMessageTest, ANewTipReplacesTheTextAndRestartsTheTime) {
    PanelMessage::ShowTip("one", 1);
    Advance(0.8);
    PanelMessage::ShowTip("two", 1);
    EXPECT_EQ(Text("PanelMessage/tip/text"), "two");
    // 1.6 s after the first tip, which would have ended at 1.0; the second runs from 0.8 to 1.8,
    // so it is still up here and gone at 1.9.
    Advance(0.8);
    EXPECT_TRUE(Visible("PanelMessage/tip"));
    Advance(0.3);
    EXPECT_FALSE(Visible("PanelMessage/tip"));
}

TEST_F(PanelMessageTest, TipsRunOnGameTime) {
    Scheduler::Instance().SetTimeScale(2);
    PanelMessage::ShowTip("fast", 2);
    for (int i = 0; i < 33; ++i) Frames();  // 0.55 real seconds: 1.1 game seconds
    EXPECT_TRUE(Visible("PanelMessage/tip"));
    // 63 frames make 1.05 real seconds but 2.1 game seconds, just past the duration of 2.
    for (int i = 0; i < 30; ++i) Frames();
    // Restored before the check because the scheduler is shared by all tests in the process.
    Scheduler::Instance().SetTimeScale(1);
    EXPECT_FALSE(Visible("PanelMessage/tip"));
}

TEST_F(PanelMessageTest, AQuestionAnswersOnceThroughItsLatestCallback) {
    std::vector<std::string> answers;
    PanelMessage::ShowYesNo("first?", [&](bool yes) { answers.push_back(yes ? "1 yes" : "1 no"); });
    // Asking again while a question is open replaces both text and callback; the first callback is
    // never called.
    PanelMessage::ShowYesNo("second?",
                            [&](bool yes) { answers.push_back(yes ? "2 yes" : "2 no"); });
    EXPECT_TRUE(Visible("PanelMessage/box"));
    EXPECT_EQ(Text("PanelMessage/box/content/text"), "second?");
    ASSERT_TRUE(Press("PanelMessage/box/content/yes"));
    EXPECT_FALSE(Visible("PanelMessage/box"));
    EXPECT_EQ(answers, std::vector<std::string>{"2 yes"});

    PanelMessage::ShowYesNo("third?", [&](bool yes) { answers.push_back(yes ? "3 yes" : "3 no"); });
    ASSERT_TRUE(Press("PanelMessage/box/content/no"));
    EXPECT_EQ(answers, (std::vector<std::string>{"2 yes", "3 no"}));
}

TEST_F(PanelMessageTest, BothAnswersClick) {
    for (const char* answer : {"PanelMessage/box/content/yes", "PanelMessage/box/content/no"}) {
        PanelMessage::ShowYesNo("sure?", nullptr);
        // Cleared after the question appears, so only the sound of the answer is compared.
        Audio().ClearCalls();
        Tap(answer);
        EXPECT_FALSE(Visible("PanelMessage/box"));
        EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"click"}) << answer;
    }
}

TEST_F(PanelMessageTest, AQuestionWithoutCallbackJustCloses) {
    PanelMessage::ShowYesNo("ok?", nullptr);
    ASSERT_TRUE(Press("PanelMessage/box/content/no"));
    EXPECT_FALSE(Visible("PanelMessage/box"));
}

TEST_F(PanelMessageTest, WithoutTheOverlayTipsAreOnlyLogged) {
    // Destroying the panel also clears Instance, and both calls must cope with that. The callback
    // fails the test if it is ever run.
    panel.reset();
    EXPECT_EQ(PanelMessage::Instance, nullptr);
    PanelMessage::ShowTip("nobody sees this", 1);
    PanelMessage::ShowYesNo("nobody answers", [](bool) { FAIL(); });
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
