/*
 * Runs the start screen without a window, with a scripted TapTap SDK, and checks which buttons
 * show, which login leads to the menu and what analytics are told. A test prepares the SDK or a
 * stored account, calls Open and steps frames, then plays the SDK's part through LoginSucceeds,
 * LoginFails and kitMessage. The observer set in SetUp gathers the analytics events in one list,
 * which the tests count and search. The parameterized suite at the end checks the guest's display
 * name alone, with no scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/GameTables.h"
#include "data/StringTable.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextFocus.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "services/ScriptedSdks.h"
#include "services/TapTapManager.h"
#include "support/StartScreenFixture.h"
#include "ui/GameInitializer.h"
#include "ui/MainScene.h"
#include "ui/PanelLogin.h"
#include "ui/PanelWaiting.h"
#include "ui/SplashScene.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Node paths for both Find, which also answers a hidden node, and Press.
constexpr const char* Guest = "SplashScene/buttons/guest";
constexpr const char* TapTap = "SplashScene/buttons/taptap";
constexpr const char* Apple = "SplashScene/buttons/apple";

// The start screen with a scripted TapTap SDK and the analytics hooks recorded.
class SplashSceneTest : public StartScreenFixture {
  protected:
    // The manager takes ownership of the scripted SDK, so a plain pointer is kept for the tests to
    // steer it; it is valid only as long as the manager holds that SDK. Both hooks are in place
    // before a test calls Open, so the events of the start are recorded too.
    void SetUp() override {
        StartScreenFixture::SetUp();
        auto scripted = std::make_unique<ScriptedTapTapSdk>();
        sdk = scripted.get();
        TapTapManager::Instance().SetSdk(std::move(scripted));
        AnalyticsManager::Instance().Observer = [this](const AnalyticsManager::Event& e) {
            events.push_back(e);
        };
    }
    // The observer captures this fixture and sits in a singleton that outlives it, so it must be
    // cleared here. That comes after the base's teardown, so events sent while the screen goes
    // down still find the list alive.
    void TearDown() override {
        StartScreenFixture::TearDown();
        AnalyticsManager::Instance().Observer = nullptr;
    }

    // A path with no node counts as not visible, so a false answer doesn't tell a hidden button
    // from an absent one.
    bool Visible(const char* path) {
        UiNode* node = app->Find(path);
        return node && node->ActiveInHierarchy();
    }
    // An empty string stands for no current scene, so a comparison with a scene's name simply
    // fails.
    std::string Current() { return app->Current() ? app->Current()->Name() : std::string(); }
    // Events pile up from SetUp on, so a count is the total for the whole test, not for the last
    // action.
    int Count(const std::string& hook) {
        int n = 0;
        for (const auto& e : events) n += e.hook == hook;
        return n;
    }
    // Searches from the newest event back. The pointer leads into the events vector, so it must be
    // used before another event is recorded, which may move the elements.
    const AnalyticsManager::Event* Last(const std::string& hook) {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->hook == hook) return &*it;
        return nullptr;
    }

    ScriptedTapTapSdk* sdk = nullptr;
    std::vector<AnalyticsManager::Event> events;
};

// Looks at the buttons before each frame until the scene changes, so a button that flashed up for
// one frame would be caught too. Thirty frames is the limit.
TEST_F(SplashSceneTest, AStoredGuestGoesToTheMenuWithoutAButtonOrATapTapCheck) {
    PanelLogin::SetNativeAccount("guest_0123456789abcdef");
    int currentUserChecks = 0;
    sdk->answerTimes = 1;
    Open();
    for (int i = 0; i < 30 && Current() == "splash"; ++i) {
        EXPECT_FALSE(Visible(Guest));
        EXPECT_FALSE(Visible(TapTap));
        app->Step();
    }
    EXPECT_EQ(Current(), "menu");
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(sdk->currentUserAsks, currentUserChecks) << "no TapTap check after a guest login";
    // 0x01234567 is 19088743: the name shows its last four digits.
    EXPECT_EQ(PanelLogin::LoginNickName, StringTable::Format(203, std::string("8743")));
    EXPECT_NE(PanelLogin::LoginNickName, "8743") << "the string is in the table";
    EXPECT_EQ(PanelLogin::LoginType, ProfileType::Guest);
}

// Clearing currentUser leaves no remembered TapTap user, who would otherwise be taken straight to
// the menu and leave no buttons to look at.
TEST_F(SplashSceneTest, WithoutTheTapTapKitOnlyTheGuestButtonShows) {
    sdk->currentUser.reset();
    sdk->available = false;
    Open();
    app->Step(30);
    EXPECT_EQ(Current(), "splash");
    EXPECT_TRUE(Visible(Guest));
    EXPECT_FALSE(Visible(TapTap));
}

TEST_F(SplashSceneTest, WithoutAccountsTheTapTapAndGuestButtonsShowButNeverApple) {
    sdk->currentUser.reset();
    Open();
    app->Step(30);
    EXPECT_EQ(Current(), "splash");
    EXPECT_TRUE(Visible(Guest));
    EXPECT_TRUE(Visible(TapTap));
    EXPECT_FALSE(Visible(Apple));
    EXPECT_EQ(app->Find(std::string(Guest) + "/text")->Text->text, StringTable::Get(59));
    EXPECT_TRUE(GameInitializer::Ready());
}

TEST_F(SplashSceneTest, TapsDuringTheFirstStartUpMeetTheWaitingCoverNotTheButtons) {
    // The layout's guest button, where a player taps on a first start.
    sdk->currentUser.reset();
    Open();
    // The button is found while still hidden, and its centre serves for every tap. The last tap,
    // at the same point, opens the panel, which shows that the earlier ones were aimed right and
    // were stopped by the cover.
    UiNode* guest = app->Find(Guest);
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(PanelWaiting::Instance, nullptr);
    const auto rect = guest->WorldRect();
    const Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
    int frames = 0;
    // Each tap is followed by a step, so the panel is checked after the tap has had a frame to
    // work. The loop ends once the button shows, and frames then holds the number of steps the
    // start took.
    for (; frames < 60 && !Visible(Guest); ++frames) {
        EXPECT_TRUE(PanelWaiting::Instance->Showing()) << "frame " << frames;
        app->Tap(centre);
        app->Step();
        ASSERT_NE(PanelLogin::Instance, nullptr);
        EXPECT_FALSE(PanelLogin::Instance->Root().ActiveInHierarchy()) << "frame " << frames;
    }
    ASSERT_TRUE(Visible(Guest)) << "the buttons come once the start is done";
    EXPECT_TRUE(GameInitializer::Ready());
    EXPECT_FALSE(PanelWaiting::Instance->Showing());
    EXPECT_GE(frames, 3) << "the start takes several frames";
    app->Tap(centre);
    app->Step();
    EXPECT_TRUE(PanelLogin::Instance->Root().ActiveInHierarchy()) << "now the tap is taken";
}

// The missing nickname goes two ways: the player sees the default name, string 57, while the login
// event carries an empty string. The size check stops the test before args[2] could be read out of
// range.
TEST_F(SplashSceneTest, ARememberedTapTapUserWithoutNicknameShowsTheDefaultName) {
    sdk->currentUser = TapTapUser{"tap-object-7", {}};
    Open();
    app->Step(30);
    EXPECT_EQ(Current(), "menu");
    EXPECT_EQ(PanelLogin::LoginType, ProfileType::TapTap);
    EXPECT_EQ(PanelLogin::LoginNickName, StringTable::Get(57));
    const auto* login = Last("OnLoginSuccess");
    ASSERT_NE(login, nullptr);
    ASSERT_GE(login->args.size(), 3u);
    EXPECT_EQ(login->args[0], "tap-object-7");
    EXPECT_EQ(login->args[2], "") << "analytics receive the empty nickname";
    EXPECT_EQ(Count("OnRegistSuccess"), 0) << "a returning login is no registration";
}

TEST_F(SplashSceneTest, ReturningAfterLogoutSkipsTheServicesButBeginsThePageAgain) {
    Open();
    app->Step(30);
    ASSERT_TRUE(SplashController::Initialized());
    EXPECT_EQ(Count("OnPageBegin"), 1);
    const TapTapConfig first = *sdk->config;
    // Emptied as a marker: a second start of the SDK would fill it again. The first configuration
    // is copied beforehand, as it is still checked below.
    sdk->config.reset();
    SceneManager::Instance().LoadScene("splash");
    app->Step(30);
    EXPECT_FALSE(sdk->config) << "the SDK is not started twice";
    EXPECT_EQ(first.clientId.size(), 18u);
    EXPECT_EQ(Count("OnPageBegin"), 2);
    // Two begins but one end, because the second visit is still open.
    EXPECT_EQ(Count("OnPageEnd"), 1) << "leaving the first visit ended its page";
}

TEST_F(SplashSceneTest, OpeningAnotherSceneFirstForwardsToTheStartScreen) {
    Open("main");
    ASSERT_TRUE(app->Settle());  // scenes load through a fade
    EXPECT_EQ(Current(), "splash");
}

// The login takes two answers: the SDK first names the user, then the kit passes them. Only after
// the pass does the test expect the menu and a registration.
TEST_F(SplashSceneTest, AnInteractiveTapTapLoginPassedByTheKitRegisters) {
    Open();
    app->Step(30);
    ASSERT_TRUE(app->Press(TapTap));
    sdk->LoginSucceeds(TapTapUser{"tap-9", {{"nickname", "小狐"}}});
    ASSERT_TRUE(sdk->kitMessage);
    sdk->kitMessage(TapTapManager::AntiAddictionPassCode, "ok");
    ASSERT_TRUE(app->Settle());  // the menu loads through a fade
    EXPECT_EQ(Current(), "menu");
    EXPECT_EQ(PanelLogin::LoginNickName, "小狐");
    EXPECT_EQ(Count("OnRegistSuccess"), 1);
}

// The TapTap login is left waiting for the kit while a guest logs in. The single registration at
// the end is the guest's own; a late pass that was still taken would add a second or change the
// login type.
TEST_F(SplashSceneTest, AKitAnswerAfterAGuestLoginLeftTheScreenIsDropped) {
    Open();
    app->Step(30);
    ASSERT_TRUE(app->Press(TapTap));
    sdk->LoginSucceeds(TapTapUser{"tap-9", {{"nickname", "小狐"}}});
    ASSERT_TRUE(sdk->kitMessage) << "the kit has not answered yet";
    ASSERT_TRUE(app->Press(Guest));
    const std::string form = "SplashScene/Popups/PanelLogin/PanelLogin/frame/input/";
    ASSERT_TRUE(app->TypeInto(form + "name/field", "狐岭测试员"));
    app->Step();
    ASSERT_TRUE(app->TypeInto(form + "id/field", "000000000000000000"));
    app->Step();
    ASSERT_TRUE(app->Press(form + "submit"));
    ASSERT_TRUE(app->Settle());
    ASSERT_EQ(Current(), "menu");

    sdk->kitMessage(TapTapManager::AntiAddictionPassCode, "ok");
    ASSERT_TRUE(app->Settle());
    EXPECT_EQ(Current(), "menu") << "no second login";
    EXPECT_EQ(PanelLogin::LoginType, ProfileType::Guest);
    EXPECT_EQ(Count("OnRegistSuccess"), 1);
}

TEST_F(SplashSceneTest, ARefusedTapTapLoginLeavesTheButtons) {
    Open();
    app->Step(30);
    ASSERT_TRUE(app->Press(TapTap));
    sdk->LoginFails(TapTapManager::LoginCanceledCode, "closed");
    app->Settle();
    EXPECT_EQ(Current(), "splash");
    EXPECT_TRUE(Visible(Guest));
    EXPECT_EQ(Count("OnLoginFail"), 1);
}

// The guest panel: the preset test account and the account's display name.
TEST_F(SplashSceneTest, ThePresetAccountNeedsNoVerificationAndUnlocksEverything) {
    Open();
    app->Step(30);
    ASSERT_TRUE(app->Press(Guest));
    ASSERT_TRUE(Visible("SplashScene/Popups/PanelLogin/PanelLogin"));
    ASSERT_TRUE(app->TypeInto("SplashScene/Popups/PanelLogin/PanelLogin/frame/input/name/field",
                              "狐岭测试员"));
    app->Step();
    ASSERT_TRUE(app->TypeInto("SplashScene/Popups/PanelLogin/PanelLogin/frame/input/id/field",
                              "000000000000000000"));
    app->Step();
    ASSERT_TRUE(app->Press("SplashScene/Popups/PanelLogin/PanelLogin/frame/input/submit"));
    // Asked before the settle, while the start screen is still the current scene.
    EXPECT_FALSE(SplashScene::Instance->Login().Requesting()) << "no request is sent";
    ASSERT_TRUE(app->Settle());  // the menu loads through a fade
    EXPECT_EQ(Current(), "menu");
    EXPECT_TRUE(PanelLogin::Shigmma());
    EXPECT_EQ(PanelLogin::NativeAccount(), "guest_fennicrest_qa");
    EXPECT_EQ(Count("OnRegistSuccess"), 1);
}

TEST_F(SplashSceneTest, EnterGoesFromTheNameToTheNumberAndSubmitsTheForm) {
    Open();
    app->Step(30);
    ASSERT_TRUE(app->Press(Guest));
    const std::string form = "SplashScene/Popups/PanelLogin/PanelLogin/frame/input/";
    ASSERT_TRUE(app->TypeInto(form + "name/field", "狐岭测试员"));
    app->Edit(static_cast<int>(EditKey::Enter));
    app->Step();
    EXPECT_EQ(TextFocus::Instance().Focused(), app->Find(form + "id/field"));
    // Type names no field, so the text goes to whichever has the focus. The first Enter must
    // therefore have moved it to the number, and the second one submits the form.
    app->Type("000000000000000000");
    app->Edit(static_cast<int>(EditKey::Enter));
    app->Step();
    ASSERT_TRUE(app->Settle());
    EXPECT_EQ(Current(), "menu") << "the preset account's form was submitted";
    EXPECT_EQ(PanelLogin::NativeAccount(), "guest_fennicrest_qa");
}

// An account and the display name expected for it; an empty name means that none can be made.
struct NameCase {
    const char* account;
    const char* name;
};
// Names the case by its account in the test list, not by the bytes of its pointers.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.account << '"';
}

class NativeNameTest : public ::testing::TestWithParam<NameCase> {};

// The account is set through a static call and outlasts the case, so it is emptied at the end to
// keep it from the tests that follow.
TEST_P(NativeNameTest, TheDisplayNameIsTheEightCharactersAfterTheGuestPrefix) {
    Preferences::Instance().DetachFile();
    PanelLogin::SetNativeAccount(GetParam().account);
    EXPECT_EQ(PanelLogin::NativeName(), GetParam().name);
    PanelLogin::SetNativeAccount("");
}

// The cases sit around the length limit. Seven or exactly eight characters after "guest_" give no
// name; nine give the first eight, so 123456789 becomes 12345678. Anything longer is cut the same
// way, as abcdef0123456789 becomes abcdef01.
INSTANTIATE_TEST_SUITE_P(Accounts, NativeNameTest,
                         ::testing::Values(NameCase{"", ""}, NameCase{"guest_12345678", ""},
                                           NameCase{"guest_1234567", ""},
                                           NameCase{"guest_123456789", "12345678"},
                                           NameCase{"guest_abcdef0123456789", "abcdef01"}));

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
