/*
 * Tests the options popup over the menu and over the play screen: its switches, the save reset,
 * the hidden debug access and the Escape key. Switch values live in Preferences and are read back
 * through static getters, while fast play also changes the Scheduler's time scale once a level
 * runs. Each test launches the app, opens the popup by one of two helpers and then works through
 * node paths. The helpers also settle which scene's popup root those paths start from.
 * Preferences, Settings and Scheduler are shared objects, so order matters where a test changes
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <fstream>

#include <nlohmann/json.hpp>

#include "services/Settings.h"
#include "ui/MenuFixture.h"
#include "ui/PanelChoose.h"
#include "ui/PanelDebug.h"
#include "ui/PanelMessage.h"
#include "ui/PanelTutorial.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// The options popup opened from the menu, or from the play screen after StartLevelOnPage.
class PanelOptionTest : public MenuFixture {
  protected:
    // Root of the popups in the current scene. It starts at the menu's and has to change when the
    // play screen takes over, or the paths would point into the wrong scene.
    std::string popups = MenuPopups;

    // Built anew on each call, so it follows a change of popups.
    std::string At(const std::string& path) { return popups + "PanelOption/frame/" + path; }
    void OpenFromMenu() {
        ASSERT_TRUE(Press(std::string(Menu) + "title/option"));
        ASSERT_TRUE(Visible(popups + "PanelOption"));
    }
    // The prefix changes right after the level starts and before any popup path is used. The
    // options are opened only once the game waits for a spin.
    void OpenFromPlay() {
        StartLevelOnPage(0);
        popups = MainPopups;
        ASSERT_TRUE(WaitForSpin());
        ASSERT_TRUE(Press(CoinOption));
        ASSERT_TRUE(Visible(popups + "PanelOption"));
    }
    // The picture's name stands for the state, switch_on or switch_off.
    std::string Switch(const std::string& row) { return Sprite(At("rows/" + row + "/switch")); }
};

TEST_F(PanelOptionTest, AFreshInstallReadsAnimationsOnAndFastPlayOff) {
    Launch();
    EXPECT_TRUE(PanelOption::ShowAnimation());
    EXPECT_FALSE(PanelOption::Accelerate());
    OpenFromMenu();
    EXPECT_EQ(Switch("sounds"), "switch_on");
    EXPECT_EQ(Switch("music"), "switch_on");
    EXPECT_EQ(Switch("accel"), "switch_off");
    EXPECT_EQ(Switch("anim"), "switch_on");
    EXPECT_EQ(Text(At("title")), "设置");
    EXPECT_EQ(Text(At("rows/accel/label")), "快速模式");
}

TEST_F(PanelOptionTest, TheStoredSwitchesAreOnExactlyAtOne) {
    struct Case {
        int stored;
        bool on;
    };
    // Only a stored 1 means on; 2 and -1 read as off, so the getters must not test for nonzero. No
    // app is launched, so the getters work straight from Preferences.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        Preferences::Instance().SetInt("ShowAnimation", c.stored);
        Preferences::Instance().SetInt("Accelerate", c.stored);
        EXPECT_EQ(PanelOption::ShowAnimation(), c.on);
        EXPECT_EQ(PanelOption::Accelerate(), c.on);
    }
}

TEST_F(PanelOptionTest, EachSwitchFlipsItsSettingAndItsPicture) {
    Launch();
    app->Step(120);  // past the menu music's fade-in
    OpenFromMenu();
    auto& audio = AudioManager::Instance();
    ASSERT_TRUE(Press(At("rows/sounds")));
    EXPECT_FALSE(audio.SoundsOn());
    EXPECT_EQ(Switch("sounds"), "switch_off");
    ASSERT_TRUE(Press(At("rows/music")));
    EXPECT_FALSE(audio.MusicOn());
    EXPECT_EQ(Switch("music"), "switch_off");
    EXPECT_FLOAT_EQ(audio.MusicSourceVolume(), 0) << "the music goes quiet";
    ASSERT_TRUE(Press(At("rows/anim")));
    EXPECT_FALSE(PanelOption::ShowAnimation());
    // The fallback here is 1, so reading 0 proves the value was really written.
    EXPECT_EQ(Preferences::Instance().GetInt("ShowAnimation", 1), 0);
    EXPECT_EQ(Switch("anim"), "switch_off");
    ASSERT_TRUE(Press(At("rows/accel")));
    EXPECT_TRUE(PanelOption::Accelerate());
    EXPECT_EQ(Switch("accel"), "switch_on");
    EXPECT_DOUBLE_EQ(Scheduler::Instance().TimeScale(), 1) << "in the menu it is only stored";

    // A second press turns the same switch back on, so a press flips the state and does not just
    // set it.
    ASSERT_TRUE(Press(At("rows/sounds")));
    EXPECT_TRUE(audio.SoundsOn());
    ASSERT_TRUE(Press(At("close")));
    EXPECT_FALSE(Visible(popups + "PanelOption"));
}

TEST_F(PanelOptionTest, FastPlayDuringPlayDoublesTheSpeedAtOnce) {
    Launch();
    OpenFromPlay();
    EXPECT_DOUBLE_EQ(Scheduler::Instance().TimeScale(), 1);
    // During play each press acts on the running clock at once: 1 to 2, then back to 1.
    ASSERT_TRUE(Press(At("rows/accel")));
    EXPECT_DOUBLE_EQ(Scheduler::Instance().TimeScale(), 2);
    ASSERT_TRUE(Press(At("rows/accel")));
    EXPECT_DOUBLE_EQ(Scheduler::Instance().TimeScale(), 1);
}

TEST_F(PanelOptionTest, FastPlayChosenInTheMenuAppliesToTheNextRun) {
    Launch();
    OpenFromMenu();
    ASSERT_TRUE(Press(At("rows/accel")));
    ASSERT_TRUE(Press(At("close")));
    // Starting the level is what applies the stored choice to the time scale.
    StartLevelOnPage(0);
    EXPECT_DOUBLE_EQ(Scheduler::Instance().TimeScale(), 2);
}

TEST_F(PanelOptionTest, EscapeClosesTheOptions) {
    Launch();
    OpenFromMenu();
    app->PressEscape();
    EXPECT_FALSE(Visible(popups + "PanelOption"));
    // With the popup gone, a second Escape must neither leave the menu nor hide its start button.
    app->PressEscape();
    EXPECT_EQ(SceneName(), MenuScene::SceneName) << "the title screen has nothing to close";
    EXPECT_TRUE(Visible(std::string(Menu) + "title/buttons/start"));
}

TEST_F(PanelOptionTest, EscapeDuringPlayClosesTheOptions) {
    Launch();
    OpenFromPlay();
    app->PressEscape();
    EXPECT_FALSE(Visible(popups + "PanelOption"));
    EXPECT_EQ(SceneName(), MainScene::SceneName);
}

TEST_F(PanelOptionTest, BackOnThePlayScreenOpensTheOptionsButNeverPassesAnOffer) {
    // Written before Launch, so the value is in place by the time the level starts.
    Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, 1);
    Launch();
    StartLevelOnPage(0);
    popups = MainPopups;
    ASSERT_TRUE(WaitForSpin());
    // On the bare play screen Escape works as a toggle: the first press opens the options, the
    // next closes them.
    app->PressEscape();
    EXPECT_TRUE(Visible(popups + "PanelOption")) << "the bare play screen: the options";
    app->PressEscape();
    EXPECT_FALSE(Visible(popups + "PanelOption"));

    Controller().Spin();
    // The offer appears only some time after the spin, so the app is stepped until the panel
    // reports that it waits.
    ASSERT_TRUE(StepUntil([] { return PanelChoose::Instance->WaitingForChoice(); }));
    const int turn = Controller().Turn;
    // Steps follow each press, so a reaction that comes a few frames late would still be caught by
    // the checks below.
    for (int i = 0; i < 3; ++i) {
        app->PressEscape();
        app->Step(5);
    }
    EXPECT_TRUE(PanelChoose::Instance->WaitingForChoice()) << "the offer still waits";
    EXPECT_FALSE(Visible(popups + "PanelOption")) << "nothing opens over the offer";
    EXPECT_EQ(Controller().Turn, turn);
    EXPECT_EQ(SceneName(), MainScene::SceneName);
}

TEST_F(PanelOptionTest, ConfirmInTheMenuAsksBeforeResettingTheSave) {
    // A second unlocked level gives the reset something to lose, so the two answers can be told
    // apart.
    StoreArchive([](auto& ar) { ar.unlockLevels = {1, 2}; });
    Launch();
    OpenFromMenu();
    EXPECT_EQ(Text(At("confirm/text")), "重置存档");
    // Every start of the menu reports its page.
    auto menuStarts = [&] {
        // Counts "begin:menu" events: 1 after the launch, and 2 only once the menu has been
        // started again.
        return std::count(analytics.events.begin(), analytics.events.end(), "begin:menu");
    };
    const std::string box = popups + "PanelMessage/box";

    ASSERT_TRUE(Press(At("confirm")));
    ASSERT_TRUE(Visible(box));
    EXPECT_EQ(Text(box + "/content/text"), "确定要重置存档吗？所有进度都会丢失。");
    // The answer that loses everything is the red one; the way back is neutral grey.
    EXPECT_EQ(app->Find(box + "/content/yes")->Image->sprite, "btn_cancel");
    EXPECT_EQ(app->Find(box + "/content/no")->Image->sprite, "btn_skip");
    ASSERT_TRUE(Press(box + "/content/no"));
    app->Step(2);
    // After a no the menu has not restarted and both levels are still unlocked.
    EXPECT_EQ(menuStarts(), 1);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2}));

    ASSERT_TRUE(Press(At("confirm")));
    ASSERT_TRUE(Press(box + "/content/yes"));
    // The reset opens the menu scene again, so the app has to settle before the scene and the save
    // are read.
    Settle();
    EXPECT_EQ(menuStarts(), 2) << "the menu opens anew";
    EXPECT_EQ(SceneName(), MenuScene::SceneName);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, std::vector<int>{1});
    EXPECT_FALSE(Visible(popups + "PanelOption"));
}

TEST_F(PanelOptionTest, TheHiddenDebugAccessStaysShutUnlessTheDataFolderTurnsItOn) {
    std::ifstream bundled(Settings::DefaultsFile());
    const auto defaults = nlohmann::json::parse(bundled);
    ASSERT_TRUE(defaults.contains("debugPanel"));
    EXPECT_EQ(defaults["debugPanel"], false) << "a shipped game has no developer panel";
    // The temporary stream closes at the end of the statement, so Reload finds the whole file.
    std::ofstream(dir / "settings.json") << R"({"debugPanel": true})";
    Launch();
    Settings::Instance().Reload();
    EXPECT_TRUE(Settings::Instance().DebugPanel()) << "the data folder's settings turn it on";
    // Switched off again before the presses, so they run against a closed access even though the
    // folder's file says true.
    Settings::Instance().Set("debugPanel", false);
    OpenFromMenu();
    // Counting from 0 up to threshold + 2 makes threshold + 3 presses, more than the threshold + 1
    // that open the panel when access is on.
    for (int i = 0; i <= PanelOption::Instance->DebugThreshold() + 2; ++i)
        ASSERT_TRUE(Press(At("title")));
    EXPECT_FALSE(PanelDebug::Instance->Root().Active());
    // The override is deleted before the reload, so the settings no longer take it in.
    fs::remove(dir / "settings.json");
    Settings::Instance().Reload();
}

TEST_F(PanelOptionTest, TheHiddenDebugAccessCountsFromEachOpening) {
    Launch();
    Settings::Instance().Set("debugPanel", true);
    OpenFromMenu();
    const int threshold = PanelOption::Instance->DebugThreshold();
    // With a threshold of 1 or less the loops below would say little about counting.
    ASSERT_GT(threshold, 1);
    ASSERT_NE(PanelDebug::Instance, nullptr);
    // Exactly threshold presses are still one too few: with a threshold of 5, the sixth press
    // would open the panel.
    for (int i = 0; i < threshold; ++i) ASSERT_TRUE(Press(At("title")));
    EXPECT_FALSE(PanelDebug::Instance->Root().Active());
    ASSERT_TRUE(Press(At("close")));

    OpenFromMenu();
    // Opening the popup starts the count at 0. Without that, the presses made before closing would
    // add up and the first new one would open the panel.
    EXPECT_EQ(PanelOption::Instance->DebugClicks(), 0);
    for (int i = 0; i < threshold; ++i) ASSERT_TRUE(Press(At("title")));
    EXPECT_FALSE(PanelDebug::Instance->Root().Active());
    ASSERT_TRUE(Press(At("title")));
    EXPECT_TRUE(PanelDebug::Instance->Root().Active());
    // Settings outlives the test, so it is reloaded as the last step.
    Settings::Instance().Reload();
}

TEST_F(PanelOptionTest, AccountAndPolicyOpenTheirPopups) {
    Launch();
    OpenFromMenu();
    ASSERT_TRUE(Press(At("account")));
    EXPECT_TRUE(Visible(popups + "PanelAccount"));
    EXPECT_EQ(Text(At("account/text")), "账号");
    // Pressed by its path while the account popup is still up, so both popups can be opened from
    // one visit to the options.
    ASSERT_TRUE(Press(At("policy")));
    EXPECT_TRUE(Visible(popups + "PanelPolicy"));
}

TEST_F(PanelOptionTest, DuringPlayTheAccountPopupOpensToo) {
    Launch();
    OpenFromPlay();
    ASSERT_TRUE(Press(At("account")));
    EXPECT_TRUE(Visible(popups + "PanelAccount"));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
