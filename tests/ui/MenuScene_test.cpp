/*
 * Drives the running game from the title screen into a level and back. Launch starts the app,
 * button presses by node path or StartLevelOnPage move it between the menu and play scenes, and
 * Settle or StepUntil lets a scene change finish before SceneName is read. What has to outlive a
 * scene is checked in the archive held by ArchiveManager, while the analytics recorder and
 * AudioManager show what happened on the way. Stored archives, preferences and the menu and play
 * options are set before Launch, so that the first scene already starts with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/Extensions.h"
#include "data/StringTable.h"
#include "ui/MenuFixture.h"
#include "ui/PanelMenu.h"
#include "ui/PanelMessage.h"
#include "ui/PanelTask.h"
#include "ui/PanelTutorial.h"

namespace com::ostrune::fennicrest::testing {
namespace {

using MenuSceneTest = MenuFixture;

// Matches whole event strings and ignores position and repeats. A test that cares about the order
// has to index the events itself, as the one about abandoning a stored run does.
bool Has(const std::vector<std::string>& events, const std::string& e) {
    return std::find(events.begin(), events.end(), e) != events.end();
}

TEST_F(MenuSceneTest, TheGameOpensOnTheTitleScreenWithItsOwnMusic) {
    Launch();
    EXPECT_EQ(SceneName(), MenuScene::SceneName);
    EXPECT_TRUE(Visible(std::string(Menu) + "title/buttons/start"));
    EXPECT_EQ(Text(std::string(Menu) + "title/buttons/start/text"), "开始");
    EXPECT_FALSE(Visible(std::string(Menu) + "title/buttons/continue")) << "no run is stored";
    EXPECT_FALSE(Visible(std::string(Menu) + "levels"));
    EXPECT_EQ(AudioManager::Instance().PlayingMusic(), "music_menu");
    EXPECT_TRUE(AudioManager::Instance().MusicLoop());
    // The counterpart, end:menu, is expected once a level has been chosen.
    EXPECT_TRUE(Has(analytics.events, "begin:menu"));
}

TEST_F(MenuSceneTest, EnteringThePlayScreenLeavesLoweredMusicLowered) {
    Launch();
    app->Step(300);  // the menu's music has faded in
    app->Audio().SetClipLength("win", 30);
    AudioManager::Instance().PlaySound("win", true);
    // No step lies between PlaySound and this check, so the lowering has to take effect inside the
    // call. It is an ASSERT because the upper bound at the end proves nothing if the music was not
    // lowered to begin with.
    ASSERT_FLOAT_EQ(AudioManager::Instance().MusicSourceVolume(), AudioManager::LoweredShare);
    StartLevelOnPage(0);
    // The play screen's own track fades from where the music stands; the sound was started
    // once, on the first screen, and is not started again here at full volume.
    EXPECT_LE(AudioManager::Instance().MusicSourceVolume(), AudioManager::LoweredShare);
}

// The reset swaps the archive under a running turn. The turn has to finish on the new record and
// reach the next wait, without writing the old run back into it.
TEST_F(MenuSceneTest, AResetWhileASpinResolvesLeavesTheLoopOnTheNewRecord) {
    Launch();
    StartLevelOnPage(0);
    ASSERT_TRUE(WaitForSpin());
    Controller().Spin();
    // Two steps are enough for the loop to leave its wait, yet leave the spin unfinished, which is
    // the moment the reset has to hit.
    app->Step(2);
    ASSERT_FALSE(Controller().WaitingForSpin()) << "the spin resolves";
    // What a logout from the options does: the record is made anew, the scene leaves later.
    ArchiveManager::Reset();
    ASSERT_TRUE(WaitForSpin()) << "the spin, its offer and its saves went on";
    // The turn count is read from the controller, so the one spin made still counts although the
    // record was replaced.
    EXPECT_EQ(Controller().Turn, 1);
    // The new record must stay one without a run: the saves made by the rest of the spin may not
    // set playing again, and only level 1 is open.
    EXPECT_FALSE(ArchiveManager::Archive().playing);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, std::vector<int>{1});
}

TEST_F(MenuSceneTest, TheLogoutQuestionSaysWhatItDeletesAndNoKeepsIt) {
    // Two open levels are stored because a reset record holds just level 1. Had the answer no
    // deleted anything, the list at the end would read {1} instead of {1, 2}.
    StoreArchive([](auto& ar) { ar.unlockLevels = {1, 2}; });
    Launch();
    ASSERT_TRUE(Press(std::string(Menu) + "title/option"));
    ASSERT_TRUE(Press(std::string(MenuPopups) + "PanelOption/frame/account"));
    ASSERT_TRUE(Press(std::string(MenuPopups) + "PanelAccount/frame/logout"));
    ASSERT_TRUE(Visible(std::string(MenuPopups) + "PanelMessage/box"));
    const std::string question = Text(std::string(MenuPopups) + "PanelMessage/box/content/text");
    // Progress, levels and collection: the three things the question has to name. The wording
    // around them is free to change.
    for (const char* named : {"进度", "关卡", "图鉴"})
        EXPECT_NE(question.find(named), std::string::npos) << named;
    ASSERT_TRUE(Press(std::string(MenuPopups) + "PanelMessage/box/content/no"));
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2}));
}

TEST_F(MenuSceneTest, TheTutorialsWelcomeIsTheOnlyOneOnAFirstRun) {
    // Zero under this key makes the tutorial run. It is set before Launch so that it is in place
    // when the play scene asks for it.
    Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, 0);
    Launch();
    StartLevelOnPage(0);
    bool welcomedByTheTask = false;
    // The condition does work as well as checking. On the way to the tutorial's first waiting page
    // it confirms any task panel that shows up, since nobody else presses OK, and notes whether
    // its text held the word for welcome.
    ASSERT_TRUE(StepUntil([&] {
        // Both panel instances are tested for null because the polling may begin before they
        // exist.
        auto* task = PanelTask::Instance;
        if (task && task->Root().ActiveInHierarchy()) {
            UiNode* content = task->Root().FindDescendant("content");
            if (content && content->Rich && content->Rich->markup.find("欢迎") != std::string::npos)
                welcomedByTheTask = true;
            // Pressed after the text was examined, as the press may take the panel away.
            PressNode(task->OkButton());
        }
        return PanelTutorial::Instance && PanelTutorial::Instance->WaitingPage() >= 0;
    }));
    EXPECT_FALSE(welcomedByTheTask) << "the tutorial's first page welcomes the player";
}

TEST_F(MenuSceneTest, ChoosingALevelStartsANewRunOfIt) {
    StoreArchive([](auto& ar) { ar.unlockLevels = {1, 2}; });
    Launch();
    // Pages count from 0 and levels from 1, so page 1 is level 2, whose first task is 201. Page 0
    // would give level 1 and task 101.
    StartLevelOnPage(1);
    EXPECT_EQ(ArchiveManager::Archive().level, 2);
    EXPECT_TRUE(ArchiveManager::Archive().playing);
    EXPECT_EQ(Controller().TaskId, 201);
    EXPECT_TRUE(Has(analytics.events, "choose:2"));
    EXPECT_FALSE(Has(analytics.events, "levelEnd:exit")) << "no run was stored";
    EXPECT_TRUE(Has(analytics.events, "end:menu"));
    EXPECT_EQ(AudioManager::Instance().PlayingMusic(), "music_main");
}

TEST_F(MenuSceneTest, LeavingARunThroughTheOptionsKeepsItForContinue) {
    Launch();
    StartLevelOnPage(0);
    SpinOnce();
    // Remembered before leaving, as the value the continued run has to come back with.
    const int turn = Controller().Turn;
    ASSERT_TRUE(Press(CoinOption));
    EXPECT_EQ(Text(std::string(MainPopups) + "PanelOption/frame/confirm/text"), "返回菜单");
    ASSERT_TRUE(Press(std::string(MainPopups) + "PanelOption/frame/confirm"));
    EXPECT_FALSE(Visible(std::string(MainPopups) + "PanelMessage/box")) << "no question asked";
    Settle();
    ASSERT_EQ(SceneName(), MenuScene::SceneName);
    // The run must still be marked as playing here, since that is what the continue button stands
    // for. The title screen of a game without a run hides it.
    EXPECT_TRUE(ArchiveManager::Archive().playing);
    ASSERT_TRUE(Visible(std::string(Menu) + "title/buttons/continue"));
    EXPECT_EQ(Text(std::string(Menu) + "title/buttons/continue/text"), "继续");

    ASSERT_TRUE(Press(std::string(Menu) + "title/buttons/continue"));
    Settle();
    ASSERT_EQ(SceneName(), MainScene::SceneName);
    // The restored turn is compared once the loop is back at its wait, when the run has been
    // loaded and is ready for input.
    ASSERT_TRUE(WaitForSpin());
    EXPECT_EQ(Controller().Turn, turn) << "the stored run goes on where it was left";
}

// Choosing a level while a run is stored raises a question. The answer no must leave the run and
// the event list untouched; yes must end the old run before the new one is chosen.
TEST_F(MenuSceneTest, ANewRunAbandonsTheStoredOneFirst) {
    Launch();
    StartLevelOnPage(0);
    SpinOnce();
    ASSERT_TRUE(Press(CoinOption));
    ASSERT_TRUE(Press(std::string(MainPopups) + "PanelOption/frame/confirm"));
    Settle();
    ASSERT_TRUE(ArchiveManager::Archive().playing);
    // The play scene's analytics went with it; listen again in the menu.
    PlayScreens::Current().Analytics = &analytics;
    analytics.events.clear();
    // Conspicuous values are planted in the stored run. After a single spin its own numbers would
    // be too small to tell a carried-over trace from a fresh one.
    auto& trace = ArchiveManager::Archive().levelTraceInfo;
    trace.levelTime = 500;
    trace.turn = 7;

    // The stored run is replaced only once the player says so.
    ASSERT_TRUE(Press(std::string(Menu) + "title/buttons/start"));
    ASSERT_TRUE(PressNode(PageNode(0, "bt")));
    Settle();
    ASSERT_EQ(SceneName(), MenuScene::SceneName) << "asked first";
    ASSERT_TRUE(Visible(std::string(MenuPopups) + "PanelMessage/box"));
    EXPECT_EQ(Text(std::string(MenuPopups) + "PanelMessage/box/content/text"),
              StringTable::Get(PanelMenu::ReplaceRunTextId));
    ASSERT_TRUE(Press(std::string(MenuPopups) + "PanelMessage/box/content/no"));
    Settle();
    EXPECT_TRUE(ArchiveManager::Archive().playing) << "no keeps the stored run";
    EXPECT_TRUE(analytics.events.empty());
    // The level pages are still open after the answer no, so the same button can be pressed again
    // without going through start.
    ASSERT_TRUE(PressNode(PageNode(0, "bt")));
    ASSERT_TRUE(Press(std::string(MenuPopups) + "PanelMessage/box/content/yes"));
    Settle();
    ASSERT_EQ(SceneName(), MainScene::SceneName);
    ASSERT_GE(analytics.events.size(), 2u);
    // Indexed rather than searched, because the order is the rule: the exit of the old run is
    // reported first, and by the time of the choice neither the archive nor its saved copy may say
    // playing.
    EXPECT_EQ(analytics.events[0], "levelEnd:exit");
    EXPECT_EQ(analytics.events[1], "choose:1");
    EXPECT_FALSE(analytics.playingAtChoose);
    EXPECT_FALSE(analytics.savedPlayingAtChoose) << "the abandoned run is no longer saved";
    ASSERT_TRUE(WaitForSpin());
    EXPECT_EQ(Controller().TaskId, 101);
    EXPECT_EQ(Controller().Turn, 0);
    // Compared with 500 and not with 0, because the new attempt's clock may already be running.
    // The turn, in contrast, must be exactly 0, as no spin was made.
    EXPECT_LT(ArchiveManager::Archive().levelTraceInfo.levelTime, 500)
        << "the new attempt's level time does not go on from the abandoned one";
    EXPECT_EQ(ArchiveManager::Archive().levelTraceInfo.turn, 0);
}

TEST_F(MenuSceneTest, TheEndOfARunComesBackToTheMenu) {
    mainOptions.autoplay = true;
    mainOptions.policy = ChoosePolicy::Greedy;
    mainOptions.autoplayPause = 0.05;
    Launch();
    StartLevelOnPage(0);
    // Waiting for the menu works only because StartLevelOnPage has already left it; otherwise the
    // condition would hold at once. The limit is 200000 steps of 0.1 each.
    ASSERT_TRUE(StepUntil([&] { return SceneName() == MenuScene::SceneName; }, 200000, 0.1));
    const auto& ar = ArchiveManager::Archive();
    EXPECT_FALSE(ar.playing);
    EXPECT_FALSE(Visible(std::string(Menu) + "title/buttons/continue"));
    // This seed wins level 1, which opens level 2: the archive's -1 makes the choice open by
    // itself on the new level.
    ASSERT_EQ(ar.unlockLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(ar.level, -1);
    ASSERT_TRUE(Visible(std::string(Menu) + "levels"));
    // Page 1 is the newly opened level 2. It has to carry the new marker and also offer its start
    // button.
    EXPECT_EQ(MenuPanel().CentredPage(), 1);
    EXPECT_TRUE(PageNode(1, "new").Active());
    EXPECT_TRUE(PageNode(1, "bt").Active());
}

TEST_F(MenuSceneTest, AutoplayStartsTheLevelFromTheMenuAndStopsWhenTheMenuIsBack) {
    // The plan is shared with the menu, so the test can read from its own pointer what the
    // autoplay wrote into it.
    auto plan = std::make_shared<Autoplay::MenuPlan>();
    plan->pause = 0.1;
    menuOptions.autoplay = plan;
    // A counter and not a flag, so that a second report would show up in the check after the extra
    // steps.
    int done = 0;
    bool ok = false;
    menuOptions.onAutoplayDone = [&](bool success) {
        ++done;
        ok = success;
    };
    mainOptions.autoplay = true;
    mainOptions.autoplayPause = 0.05;
    Launch();
    ASSERT_TRUE(StepUntil([&] { return done > 0; }, 200000, 0.1));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(plan->runStarted);
    EXPECT_EQ(SceneName(), MenuScene::SceneName);
    EXPECT_FALSE(ArchiveManager::Archive().playing);
    // Twenty steps of 0.1 are 2.0, twenty times the plan's pause, which leaves ample time for a
    // second run or a second report to begin.
    app->Step(20, 0.1);
    EXPECT_EQ(done, 1) << "told once";
}

TEST_F(MenuSceneTest, AutoplayOfALockedLevelFails) {
    auto plan = std::make_shared<Autoplay::MenuPlan>();
    plan->level = 3;
    plan->pause = 0.1;
    menuOptions.autoplay = plan;
    // The result starts as true, so the false expected below can only have come from the callback.
    bool done = false, ok = true;
    menuOptions.onAutoplayDone = [&](bool success) {
        done = true;
        ok = success;
    };
    Launch();
    // A much smaller step limit than for a full run is enough, because the failure comes before
    // any level is entered.
    ASSERT_TRUE(StepUntil([&] { return done; }, 1000, 0.1));
    EXPECT_FALSE(ok);
    EXPECT_EQ(plan->failure, "level 3 is locked");
    EXPECT_EQ(SceneName(), MenuScene::SceneName);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
