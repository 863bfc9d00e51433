/*
 * Drives the result popup through wins and losses, then reads back its texts, buttons, sounds and
 * the controller's state. Each test opens a run at a chosen task and calls Popup, whose callback
 * appends to answers: true for playing on by endless or revival, false for leaving by close. Task,
 * tokens and money are set on the controller before Popup, because the popup shows what holds at
 * that moment. A revival passes through the fixture's held video, so a test decides when it
 * succeeds, fails or comes late.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "save/ArchiveManager.h"
#include "ui/PanelWin.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

constexpr const char* Close = "PanelWin/frame/buttons/close";
constexpr const char* Revival = "PanelWin/frame/buttons/revival";
constexpr const char* Endless = "PanelWin/frame/buttons/endless";
constexpr const char* Tip = "PanelWin/frame/endlessTip";

// Test tables: task 101, final 102, endless 103; a revived run restarts with 10 coins.
class PanelWinTest : public PopupFixture {
  protected:
    // Each text exposes its arguments, so one comparison of the summary covers the values, their
    // order and which lines appear.
    PanelWinTest() {
        tables.String(162, "due {0} earned {1}")
            .String(163, "tasks {0}/{1}")
            .String(164, "spins {0} best {1} owned {2}")
            .String(165, "opens {0}")
            .String(166, "left {0}");
    }
    void Open(int task, int revivals) {
        Begin(OneMark(task), false);
        InitAudio();
        Controller().TokenRevival = revivals;
        // A value no revival would leave behind: it must become 10 when a revival goes through and
        // stay -7 when it fails.
        Controller().Money = -7;
        panel = Build<PanelWin>("PanelWin");
    }
    void TearDown() override {
        // The panel was built on a node of the screen, so it is destroyed before the base fixture
        // is torn down.
        panel.reset();
        PopupFixture::TearDown();
    }
    void Popup(bool win) {
        // Starting empty and appending lets a comparison with a single value also prove that the
        // popup answered exactly once.
        answers.clear();
        panel->Popup(win, [this](bool on) { answers.push_back(on); });
    }
    std::unique_ptr<PanelWin> panel;
    std::vector<bool> answers;
};

TEST_F(PanelWinTest, AWinOffersEndlessPlayOrTheWayOut) {
    Open(102, 1);
    Popup(true);
    EXPECT_TRUE(panel->Showing());
    EXPECT_EQ(Text("PanelWin/frame/title"), "win");
    EXPECT_EQ(Screen().Find("PanelWin/frame/img")->Image->sprite, "win");
    EXPECT_TRUE(Visible(Endless));
    EXPECT_TRUE(Visible(Tip));
    EXPECT_FALSE(Visible(Revival));
    ASSERT_TRUE(Press(Endless));
    EXPECT_FALSE(panel->Showing());
    EXPECT_EQ(answers, std::vector<bool>{true});

    Popup(true);
    ASSERT_TRUE(Press(Close));
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the earlier endless handler is gone";
}

TEST_F(PanelWinTest, ALossShowsWhatWasDueAgainstWhatWasEarnedAndTheRunInFigures) {
    // Task 101 (3 spins, goal 5) of a level whose final task is 102; the money is 3 - 5.
    Open(101, 1);
    Controller().Turn = 3;
    Controller().Money = -2;
    Popup(false);
    ASSERT_NE(panel->Summary(), nullptr);
    EXPECT_EQ(panel->Summary()->Rich->markup, "due 5 earned 3\ntasks 0/2\nspins 3 best 0 owned 1");
}

TEST_F(PanelWinTest, AWinSaysTheMoneyLeftAndWhichLevelItOpens) {
    // Gives level 2 a task of its own, so that winning the final task 102 has a level to open.
    tables.Level(2, "").Task(201, 2, 1, 3, 10, 0, 0, 0, "1,1,1");
    Open(102, 1);
    Controller().Turn = 1;
    Controller().Money = 12;
    Popup(true);
    // The spins add up over the run: 3 for task 101 plus turn 1 of task 102 make 4.
    EXPECT_EQ(panel->Summary()->Rich->markup,
              "left 12\nopens level2\ntasks 2/2\nspins 4 best 0 owned 1");

    // A level that is open already is not announced again.
    ArchiveManager::Archive().unlockLevels.push_back(2);
    Popup(true);
    EXPECT_EQ(panel->Summary()->Rich->markup, "left 12\ntasks 2/2\nspins 4 best 0 owned 1");
}

TEST_F(PanelWinTest, TheResultSoundLowersTheMusic) {
    Open(102, 1);
    AudioManager::Instance().PlayMusic("music_main", true, true);
    // Drops the calls made by starting the music, leaving only the result sound in the list.
    Audio().ClearCalls();
    Popup(true);
    EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"win"});
    EXPECT_FLOAT_EQ(AudioManager::Instance().MusicSourceVolume(), 0.5f);
    Audio().ClearCalls();
    Popup(false);
    EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"lose"});
}

TEST_F(PanelWinTest, ARevivalIsOfferedOnlyWithATokenAndBeforeTheFinalTask) {
    struct Case {
        int task;
        int revivals;
        bool offered;
    };
    // A token alone is not enough: task 102 with one token offers nothing, while 101 and the
    // endless 103 do.
    const Case cases[] = {{101, 1, true}, {101, 0, false}, {102, 1, false}, {103, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "task " << c.task << " revivals " << c.revivals);
        Open(c.task, c.revivals);
        Popup(false);
        EXPECT_EQ(Text("PanelWin/frame/title"), "lose");
        EXPECT_EQ(Screen().Find("PanelWin/frame/img")->Image->sprite, "lose");
        EXPECT_EQ(Visible(Revival), c.offered);
        EXPECT_FALSE(Visible(Endless));
        EXPECT_FALSE(Visible(Tip));
        EXPECT_TRUE(Visible(Close));
        ASSERT_TRUE(Press(Close));
        EXPECT_EQ(answers, std::vector<bool>{false});
        // Declining costs nothing; the token is spent only by a revival that goes through.
        EXPECT_EQ(Controller().TokenRevival, c.revivals);
        // Every case opens its own run, so the previous one is taken down here. After the last
        // case the framework calls TearDown again, so it has to bear running twice in a row.
        panel.reset();
        PopupFixture::TearDown();
    }
}

TEST_F(PanelWinTest, AnAcceptedRevivalSpendsATokenAndRestartsTheMoney) {
    Open(101, 2);
    // Must come before the press, so that the request is parked until AnswerVideo.
    HoldVideos();
    Popup(false);
    ASSERT_TRUE(Press(Revival));
    EXPECT_EQ(AdManager::Instance().Requests(), std::vector<std::string>{"revival"});
    AnswerVideo(true);
    EXPECT_FALSE(panel->Showing());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Controller().TokenRevival, 1);
    // The money is replaced, not topped up: adding 10 to -7 would give 3.
    EXPECT_DOUBLE_EQ(Controller().Money, 10);
}

TEST_F(PanelWinTest, AFailedRevivalVideoLeavesThePopupAsItWas) {
    Open(101, 1);
    HoldVideos();
    Popup(false);
    ASSERT_TRUE(Press(Revival));
    AnswerVideo(false);
    EXPECT_TRUE(panel->Showing());
    EXPECT_TRUE(Visible(Revival));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Controller().TokenRevival, 1);
    EXPECT_DOUBLE_EQ(Controller().Money, -7);

    // A video that answers after the player gave up changes nothing.
    ASSERT_TRUE(Press(Revival));
    // Closing answers false while the video is still pending. If its late success were acted on,
    // answers would read false, true and the token would be gone.
    ASSERT_TRUE(Press(Close));
    AnswerVideo(true);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Controller().TokenRevival, 1);
}

TEST_F(PanelWinTest, TheTitleAndTheButtonsOfferedSitInTheMiddle) {
    struct Case {
        bool win;
        int task, revivals;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {false, 102, 1, {Close}},  // a loss on the final task: only the way out
        {false, 101, 0, {Close}},
        {false, 101, 1, {Close, Revival}},
        {true, 102, 1, {Close, Endless}},
    };
    // One panel serves all the cases, so each Popup has to lay out its buttons anew when their
    // number changes.
    Open(101, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "win " << c.win << " task " << c.task);
        Controller().TaskId = c.task;
        Controller().TokenRevival = c.revivals;
        Popup(c.win);
        const float middle = CentreX("PanelWin/frame");
        EXPECT_NEAR(CentreX("PanelWin/frame/title"), middle, 0.5f);
        float sum = 0;
        for (const char* b : c.shown) sum += CentreX(b);
        // The mean of the centres must meet the frame's middle: buttons at 200 and 400 balance
        // around 300.
        EXPECT_NEAR(sum / static_cast<float>(c.shown.size()), middle, 0.5f);
        // Two buttons stacked on the middle would pass the mean check too, so they must also stand
        // in order, over 100 apart.
        if (c.shown.size() == 2) {
            EXPECT_LT(CentreX(c.shown[0]) + 100, CentreX(c.shown[1]));
        }
    }
}

// The back key never takes a decision: closing a loss gives up the revival on offer.
TEST_F(PanelWinTest, EscapeLeavesTheResultToAPress) {
    Open(101, 1);
    Popup(false);
    EXPECT_EQ(FindCancelButton(Screen()), nullptr);
}

TEST_F(PanelWinTest, ATapOnAButtonClicksAndAnswers) {
    Open(102, 1);
    Popup(true);
    Audio().ClearCalls();
    auto r = Screen().Find(Close)->WorldRect();
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    auto& input = Input::Instance();
    // Unlike Press, this sends real pointer events through the input. The resets on both sides
    // keep events of other tests out of this one and its own out of the next.
    input.Reset();
    input.Queue({Input::EventKind::PointerDown, centre});
    input.Queue({Input::EventKind::PointerUp, centre});
    input.ProcessFrame(&Screen());
    Frames();
    input.Reset();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"click"});
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
