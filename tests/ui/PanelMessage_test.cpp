/*
 * Tests the message overlay, which shows short tips that fade out and yes/no questions that answer
 * through a callback. The static calls ShowTip and ShowYesNo reach the panel through
 * PanelMessage::Instance, so a test needs only a built panel and no pointer to pass around. Time
 * moves only when a test advances the shared Scheduler, which makes the fade exact to about a
 * frame. A question ends with a press on one of its two buttons.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Contrast.h"
#include "ui/PanelMessage.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class PanelMessageTest : public PopupFixture {
  protected:
    void SetUp() override {
        Begin(OneMark(101), false);
        InitAudio();
        panel = Build<PanelMessage>("PanelMessage");
    }
    // The panel goes before the fixture is torn down, because it was built on what the fixture
    // provides. The member's own destructor would run only after TearDown.
    void TearDown() override {
        panel.reset();
        PopupFixture::TearDown();
    }
    float TipAlpha() { return panel->TipImage().Image->color.a; }
    // Owned by the test; resetting it also clears PanelMessage::Instance.
    std::unique_ptr<PanelMessage> panel;
};

TEST_F(PanelMessageTest, StartsWithNothingShown) {
    EXPECT_FALSE(Visible("PanelMessage/tip"));
    EXPECT_FALSE(Visible("PanelMessage/box"));
    // The panel's per-frame update runs only while a tip is up, so an idle overlay costs nothing
    // each frame.
    EXPECT_FALSE(panel->UpdateEnabled());
    EXPECT_DOUBLE_EQ(panel->Duration(), 2);
}

// The tip reads (white on its black plate, over the board's greys) for most of its time and
// only then fades out.
TEST_F(PanelMessageTest, ATipReadsForEightyPercentOfItsTimeThenFadesAndGoes) {
    Audio().ClearCalls();
    PanelMessage::ShowTip("没有移除次数了", 1.5);
    EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"error"});
    EXPECT_TRUE(Visible("PanelMessage/tip"));
    EXPECT_EQ(Text("PanelMessage/tip/text"), "没有移除次数了");
    EXPECT_TRUE(panel->UpdateEnabled());

    // With 1.5 s the fade fills the last 0.3 s. At 1.35 s the alpha is 0.15 / 0.3 = 0.5, and at
    // 1.44 s it is 0.06 / 0.3 = 0.2; before 1.2 s the quotient exceeds 1 and is capped.
    struct Sample {
        double at;  // seconds since the tip
        float alpha;
        bool reads;
    };
    // a = (hide - now) / (duration * 0.2), at most 1.
    const Sample samples[] = {{0.2, 1.0f, true}, {0.45, 1.0f, true},  {0.75, 1.0f, true},
                              {1.2, 1.0f, true}, {1.35, 0.5f, false}, {1.44, 0.2f, false},
                              {1.5, 0.0f, false}};
    // Blends a colour over an opaque ground; the result is opaque again, so calls can be nested
    // for text over plate over board.
    const auto over = [](Color top, Color under) {
        return Color{top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                     top.b * top.a + under.b * (1 - top.a), 1};
    };
    double start = Scheduler::Instance().ScaledTime();
    for (const auto& s : samples) {
        // Advances by what is missing to the sample time, so frame rounding does not add up from
        // one sample to the next.
        Advance(start + s.at - Scheduler::Instance().ScaledTime());
        SCOPED_TRACE(s.at);
        // Holds for the last sample too: at 1.5 s the tip is fully transparent but still active,
        // and it is hidden by the frame after the loop.
        EXPECT_TRUE(Visible("PanelMessage/tip"));
        const Color text = panel->TipLabel().Text->color;
        const Color plate = panel->TipImage().Image->color;
        EXPECT_NEAR(plate.a, s.alpha, 0.05f);  // a frame is a sixtieth of the 0.3 s fade
        EXPECT_NEAR(text.a, s.alpha, 0.05f);
        EXPECT_EQ(text.r, 1.0f) << "white text";
        EXPECT_EQ(plate.r, 0.0f) << "black background";
        // Contrast is only demanded before the fade starts.
        if (!s.reads) continue;
        for (float grey : {0.3f, 0.5f, 0.8f}) {
            const Color ground{grey, grey, grey, 1};
            const Color behind = over(plate, ground);
            EXPECT_GE(ContrastRatio(over(text, behind), behind), ReadableContrast)
                << "on grey " << grey;
        }
    }
    Frames();
    EXPECT_FALSE(Visible("PanelMessage/tip"));
    EXPECT_FALSE(panel->UpdateEnabled());
}

TEST_F(PanelMessageTest, ANewTipReplacesTheTextAndRestartsTheTime) {
    PanelMessage::ShowTip("one", 1);
    // The first tip would end at 1.0 s. The second starts at 0.8 s and ends at 1.8 s, so it is
    // still up at 1.6 s and gone at 1.9 s.
    Advance(0.8);
    PanelMessage::ShowTip("two", 1);
    EXPECT_EQ(Text("PanelMessage/tip/text"), "two");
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
    // Now 63 frames have run, 1.05 real seconds or 2.1 game seconds, just past the tip's 2. The
    // scale is put back because the scheduler is shared.
    for (int i = 0; i < 30; ++i) Frames();
    Scheduler::Instance().SetTimeScale(1);
    EXPECT_FALSE(Visible("PanelMessage/tip"));
}

TEST_F(PanelMessageTest, AQuestionAnswersOnceThroughItsLatestCallback) {
    std::vector<std::string> answers;
    PanelMessage::ShowYesNo("first?", [&](bool yes) { answers.push_back(yes ? "1 yes" : "1 no"); });
    // Replaces the open question together with its callback, so the first callback is dropped
    // without being called.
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

// Red marks only the answer that destroys; a plain question's yes is green again after it.
TEST_F(PanelMessageTest, ADestructiveQuestionShowsItsYesInRed) {
    const auto sprites = [&] {
        return std::pair{panel->YesButton().Image->sprite, panel->NoButton().Image->sprite};
    };
    PanelMessage::ShowYesNo("重置？", nullptr, true);
    EXPECT_EQ(sprites(), (std::pair<std::string, std::string>{"btn_cancel", "btn_skip"}));
    // Closes the red question first, so the next one shows whether its colour was reset.
    ASSERT_TRUE(PressNode(panel->NoButton()));
    PanelMessage::ShowYesNo("移除？", nullptr);
    EXPECT_EQ(sprites(), (std::pair<std::string, std::string>{"btn_ok", "btn_skip"}));
}

TEST_F(PanelMessageTest, BothAnswersClick) {
    for (const char* answer : {"PanelMessage/box/content/yes", "PanelMessage/box/content/no"}) {
        PanelMessage::ShowYesNo("sure?", nullptr);
        // Cleared after the question is shown, so only the answer's own sound is counted.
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
    // From here on the static calls find no panel. They must return quietly, and the question must
    // not call its callback.
    panel.reset();
    EXPECT_EQ(PanelMessage::Instance, nullptr);
    PanelMessage::ShowTip("nobody sees this", 1);
    PanelMessage::ShowYesNo("nobody answers", [](bool) { FAIL(); });
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
