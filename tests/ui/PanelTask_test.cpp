/*
 * Drives the task popup alone, without the game around it, over a small hand-made set of tables.
 * Each test opens the popup for one task id, shows it in some state, then reads its texts, token
 * groups, buttons and sounds. Tests that need to know when the popup lets its caller go on start
 * ProcessPopUp and watch the handle; the others call PopUp directly, with nothing waiting. The
 * open panel is the fixture's one shared object, and it must go before the base fixture is torn
 * down.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "ui/PanelTask.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

using State = PanelTask::State;
constexpr const char* Ok = "PanelTask/frame/ok";
constexpr const char* RemoveGroup = "PanelTask/frame/tokens/remove";
constexpr const char* RerollGroup = "PanelTask/frame/tokens/reroll";

class PanelTaskTest : public PopupFixture {
  protected:
    // A row reads task, level, final flag, spins, goal, reroll tokens, remove tokens. So 204 asks
    // for 40 in 5 spins and grants 1 reroll and 3 remove tokens, while 206 lies past the final 205
    // and grants one remove token.
    PanelTaskTest() {
        // Level 2 of five tasks: 201 to 204 lead to the final 205.
        tables.Level(2, "")
            .Task(201, 2, 0, 3, 10, 0, 0)
            .Task(202, 2, 0, 4, 20, 0, 0)
            .Task(203, 2, 0, 5, 30, 2, 0)
            .Task(204, 2, 0, 5, 40, 1, 3)
            .Task(205, 2, 1, 6, 50, 0, 0)
            .Task(206, 2, 0, 5, 40, 0, 1)
            .String(200, "reward remove")
            .String(201, "reward reroll");
    }
    // Begin has to come first: the panel is built against the task the run stands at.
    void Open(int task) {
        Begin(OneMark(task), false);
        InitAudio();
        panel = Build<PanelTask>("PanelTask");
    }
    // The panel goes first because it lives on the screen and tables that the base class takes
    // down.
    void TearDown() override {
        panel.reset();
        PopupFixture::TearDown();
    }
    std::unique_ptr<PanelTask> panel;
};

TEST_F(PanelTaskTest, TheProgressCountsTheTasksDoneOfTheLevel) {
    Open(203);
    EXPECT_FALSE(panel->Showing()) << "hidden until asked";
    panel->PopUp(State::Review);
    EXPECT_TRUE(panel->Showing());
    // 201 and 202 lie before 203, hence 2; the total of 5 ends at the final task, so 206 is not in
    // it.
    EXPECT_EQ(Text("PanelTask/frame/progress"), "2/5");
    EXPECT_EQ(Screen().Find("PanelTask/frame/head")->Image->sprite, "head2");
}

TEST_F(PanelTaskTest, EachStateShowsItsMessageAndOkLabel) {
    struct Case {
        State st;
        double money;
        const char* markup;
        const char* ok;
        const char* clip;
        bool remove, reroll;
    };
    // Review shows what is left: 5 spins less the 2 turns taken gives 3. Money of 40 and of 41
    // both pay the goal of 40, so reaching it exactly is enough.
    const Case cases[] = {
        {State::LevelBegin, 0, "begin <sprite name=\"1001\">", "ok", "close", false, false},
        {State::Review, 0, "review <style=\"yellow\">3</style> 40", "ok", "close", false, false},
        {State::TaskEnd, 40, "paid 40", "pay", "pay", false, false},
        {State::TaskEnd, 41, "paid 40", "pay", "pay", false, false},
        {State::Reward, 0, "reward", "ok", "close", true, true},
    };
    Open(204);
    Controller().Turn = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.st));
        Controller().Money = c.money;
        // Cleared for each case, so the list compared at the end holds the sound of this close
        // alone.
        Audio().ClearCalls();
        auto handle = Start(panel->ProcessPopUp(c.st));
        Frames(2);
        ASSERT_FALSE(handle.Done()) << "the popup waits for its OK";
        EXPECT_EQ(Markup("PanelTask/frame/content"), c.markup);
        EXPECT_EQ(Text("PanelTask/frame/ok/text"), c.ok);
        EXPECT_EQ(Visible(RemoveGroup), c.remove);
        EXPECT_EQ(Visible(RerollGroup), c.reroll);
        ASSERT_TRUE(Press(Ok));
        EXPECT_FALSE(panel->Showing());
        // The press hides the popup at once, but the waiting routine needs one more frame to
        // notice it.
        Frames();
        EXPECT_TRUE(handle.Done());
        EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{c.clip});
    }
}

TEST_F(PanelTaskTest, AnUnpaidGoalShowsNothingAndEndsInTheSameFrame) {
    Open(204);
    Controller().Money = 39;
    // No frame runs between the start and the check, so the routine must end without waiting even
    // once. 39 is one short of the goal.
    auto handle = Start(panel->ProcessPopUp(State::TaskEnd));
    EXPECT_TRUE(handle.Done());
    EXPECT_FALSE(panel->Showing());
}

TEST_F(PanelTaskTest, TheRewardShowsOnlyTheTokensTheTaskGrants) {
    Open(203);  // 2 reroll tokens, no remove token
    auto handle = Start(panel->ProcessPopUp(State::Reward));
    EXPECT_FALSE(handle.Done());
    EXPECT_TRUE(Visible(RerollGroup));
    EXPECT_FALSE(Visible(RemoveGroup));
    EXPECT_EQ(Text("PanelTask/frame/tokens/reroll/count"), "x2");
    ASSERT_TRUE(Press(Ok));

    // The next popup starts from hidden groups again.
    panel->PopUp(State::Review);
    EXPECT_FALSE(Visible(RerollGroup));
}

// The reward names only the tokens it grants, and a paid task counts as done.
TEST_F(PanelTaskTest, TheRewardSaysWhatItGrantsAndAPaidTaskCountsAsDone) {
    struct Case {
        int task;
        State st;
        const char* markup;
        const char* progress;
    };
    const Case cases[] = {
        {203, State::Reward, "reward reroll", "3/5"},
        {206, State::Reward, "reward remove", "6/5"},  // an endless task past the final
        {204, State::Reward, "reward", "4/5"},
        {203, State::TaskEnd, "paid 30", "3/5"},
        {203, State::Review, "review <style=\"yellow\">5</style> 30", "2/5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        panel.reset();
        // Open starts a new run, so the previous one is taken down by hand here. The base version
        // is enough, as the panel is already gone.
        PopupFixture::TearDown();
        Open(c.task);
        Controller().Money = 100;
        panel->PopUp(c.st);
        EXPECT_EQ(Markup("PanelTask/frame/content"), c.markup);
        EXPECT_EQ(Text("PanelTask/frame/progress"), c.progress);
    }
}

TEST_F(PanelTaskTest, ALoneTokenGrantSitsInTheMiddle) {
    Open(203);  // reroll tokens only
    panel->PopUp(State::Reward);
    // With both groups on show they share the row; a single one must be centred on the frame,
    // within half a unit.
    EXPECT_NEAR(CentreX(RerollGroup), CentreX("PanelTask/frame"), 0.5f);
}

TEST_F(PanelTaskTest, EscapeAnswersWithOk) {
    Open(201);
    panel->PopUp(State::Review);
    EXPECT_EQ(FindCancelButton(Screen()), Screen().Find(Ok));
}

TEST_F(PanelTaskTest, OkPlaysOnlyThePopupsOwnClip) {
    Open(201);
    panel->PopUp(State::Review);
    Audio().ClearCalls();
    Tap(Ok);
    EXPECT_FALSE(panel->Showing());
    EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"close"}) << "no click on top";
}

TEST_F(PanelTaskTest, ARewardWithoutTokensShowsNothing) {
    Open(205);
    auto handle = Start(panel->ProcessPopUp(State::Reward));
    EXPECT_TRUE(handle.Done());
    EXPECT_FALSE(panel->Showing());
}

TEST_F(PanelTaskTest, AReviewFromTheTaskButtonHasNoWaiterAndClosesQuietly) {
    Open(201);
    // A first popup is awaited and closed, so that the second proves a close works with no routine
    // left waiting for it.
    auto handle = Start(panel->ProcessPopUp(State::LevelBegin));
    ASSERT_TRUE(Press(Ok));
    Frames();
    ASSERT_TRUE(handle.Done());

    panel->PopUp(State::Review);
    EXPECT_EQ(Markup("PanelTask/frame/content"), "review <style=\"yellow\">3</style> 10");
    EXPECT_EQ(Text("PanelTask/frame/progress"), "0/5");
    ASSERT_TRUE(Press(Ok));
    EXPECT_FALSE(panel->Showing());
}

TEST_F(PanelTaskTest, ThePaidSoundIsOnlyForTheNextClose) {
    Open(204);
    Controller().Money = 100;
    panel->PopUp(State::TaskEnd);
    EXPECT_EQ(panel->Clip(), "pay");
    // The second popup replaces the first without a close in between, so the pay sound must not
    // carry over to it.
    panel->PopUp(State::Review);
    EXPECT_EQ(panel->Clip(), "close");
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
