/*
 * Drives the TapTap manager's login, remembered login check and logout against a scripted SDK that
 * the tests answer by hand. SetUp installs the script in the shared manager and calls Init; a test
 * then starts an operation, makes the SDK or the anti-addiction kit reply through the raw sdk
 * pointer, and compares the collected callback results. A login has two stages, the SDK's answer
 * and then the kit's, while the remembered check never starts the kit. The last test leaves the
 * script out and uses the manager as it stands after Reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "data/GameTables.h"
#include "data/StringTable.h"
#include "engine/HostPlatform.h"
#include "engine/Scheduler.h"
#include "services/DesktopTapTapSdk.h"
#include "services/Platform.h"
#include "services/ScriptedSdks.h"
#include "services/Settings.h"
#include "services/TapTapManager.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Made-up credentials, 18 and 40 characters long like the ones the settings tests expect of the
// bundled file.
TapTapSettings Settings() {
    return {"abcdefghijklmnopqr", std::string(40, 't'), "https://login.example.test"};
}

// The TapTap manager over a scripted SDK, started as the splash screen starts it.
class TapTapManagerTest : public ::testing::Test {
  protected:
    // Not owned: the manager takes the SDK over in SetUp, so this is usable only until the manager
    // lets go of it.
    ScriptedTapTapSdk* sdk = nullptr;
    // Results are collected in lists instead of single values, so a callback that never comes or
    // comes twice fails the comparison.
    std::vector<LoginResult> logins;
    std::vector<bool> checks;

    void SetUp() override {
        // The table-driven tests call SetUp again for each case on the same object, so the results
        // of the previous case have to go.
        logins.clear();
        checks.clear();
        Manager().Reset();
        auto scripted = std::make_unique<ScriptedTapTapSdk>();
        // The pointer must be taken before the move below, which leaves scripted null.
        sdk = scripted.get();
        Manager().SetSdk(std::move(scripted));
        Manager().Init(Settings());
    }
    void TearDown() override {
        // The scheduler is shared by the whole process; a logout routine left waiting by a failed
        // test would otherwise run on into the next one.
        Scheduler::Instance().StopAll();
        Manager().Reset();
        Platform::Pretend(std::nullopt);
    }
    static TapTapManager& Manager() { return TapTapManager::Instance(); }
    void Login() {
        // The callback captures the fixture, so it must not be called after the test has ended.
        Manager().LoginAsync([this](LoginResult r) { logins.push_back(r); });
    }
    void Check() {
        Manager().CheckLoginAsync([this](bool ok) { checks.push_back(ok); });
    }
};

TEST_F(TapTapManagerTest, InitStartsTheSdkTapDbAndTheAntiAddictionKit) {
    // ASSERT, not EXPECT, because the following lines dereference config; the same holds for kit
    // further down.
    ASSERT_TRUE(sdk->config);
    EXPECT_EQ(sdk->config->clientId, Settings().clientId);
    EXPECT_EQ(sdk->config->clientToken, Settings().clientToken);
    EXPECT_EQ(sdk->config->serverUrl, Settings().serverUrl);
    EXPECT_EQ(sdk->config->region, TapTapRegion::China);
    EXPECT_TRUE(sdk->config->tapDbEnabled);
    EXPECT_EQ(sdk->config->channel, "DEV");
    EXPECT_EQ(sdk->config->gameVersion, HostPlatform::Current().VersionText());
    EXPECT_FALSE(sdk->config->advertiserIdCollection);
    ASSERT_TRUE(sdk->kit);
    EXPECT_EQ(sdk->kit->gameIdentifier, Settings().clientId);
    EXPECT_TRUE(sdk->kit->useTimeLimit);
    EXPECT_FALSE(sdk->kit->usePaymentLimit);
    EXPECT_TRUE(sdk->kit->showSwitchAccount);
}

TEST_F(TapTapManagerTest, ThePlainInitTakesTheGamesSettingsFile) {
    // SetUp has already called Init with the made-up credentials, so the comparisons also show
    // that a second Init replaces them.
    Manager().Init();
    // Lookup of a name before :: ignores functions, so this is the Settings class and not the
    // helper function Settings() above.
    const auto& file = Settings::Instance();
    EXPECT_EQ(sdk->config->clientId, file.TapTapClientId());
    EXPECT_EQ(sdk->config->clientToken, file.TapTapClientToken());
    EXPECT_EQ(sdk->config->serverUrl, file.TapTapServerUrl());
    EXPECT_EQ(sdk->kit->gameIdentifier, file.TapTapClientId());
}

TEST_F(TapTapManagerTest, ALoginIsAnsweredByTheAntiAddictionKit) {
    struct Case {
        const char* name;
        std::function<void(ScriptedTapTapSdk&)> kit;
        LoginResult result;
    };
    // Code 500 lets the player in, 1030 is a refusal, and an exception of the kit gets a result of
    // its own.
    const std::vector<Case> cases = {
        {"may play", [](ScriptedTapTapSdk& s) { s.kitMessage(500, "ok"); }, LoginResult::Regist},
        {"time limit", [](ScriptedTapTapSdk& s) { s.kitMessage(1030, "no"); },
         LoginResult::AAReject},
        {"kit broke", [](ScriptedTapTapSdk& s) { s.kitException("broken"); },
         LoginResult::AAException},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once and will run TearDown once more after the loop, so both
        // must bear being repeated.
        SetUp();
        Login();
        sdk->LoginSucceeds(TapUser("obj-7", "Fox"));
        // The SDK's success alone must not answer the login: the player is set and the kit
        // started, but the callback waits for the kit's message.
        EXPECT_TRUE(logins.empty()) << "the kit decides";
        ASSERT_TRUE(Manager().CurrentPlayer);
        EXPECT_EQ(Manager().CurrentPlayer->objectId, "obj-7");
        EXPECT_EQ(sdk->kitStarted, (std::vector<std::pair<std::string, bool>>{{"obj-7", true}}));
        c.kit(*sdk);
        EXPECT_EQ(logins, std::vector<LoginResult>{c.result});
        TearDown();
    }
}

TEST_F(TapTapManagerTest, AFailedLoginIsACancelOrAnException) {
    struct Case {
        const char* name;
        int code;
        bool fromSdk;
        LoginResult result;
        // Lines the log must hold. An empty list means the opposite check: no "encounter
        // exception" line may appear.
        std::vector<std::string> lines;
    };
    // Only 80002 coming from the SDK counts as a cancel. Another SDK code, such as 401, is an
    // exception, and so is a failure from elsewhere, which has no code to log.
    const std::vector<Case> cases = {
        {"closed by the player",
         80002,
         true,
         LoginResult::Cancel,
         {"encounter exception:80002 message:closed", "Login canceled by player."}},
        {"sdk error",
         401,
         true,
         LoginResult::Exception,
         {"encounter exception:401 message:closed"}},
        {"other failure", 0, false, LoginResult::Exception, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LogCapture log;
        Login();
        sdk->LoginFails(c.code, "closed", c.fromSdk);
        EXPECT_EQ(logins, std::vector<LoginResult>{c.result});
        for (const auto& line : c.lines) EXPECT_TRUE(log.Has(line)) << line;
        if (c.lines.empty()) {
            EXPECT_FALSE(log.Has("encounter exception"));
        }
        EXPECT_FALSE(Manager().CurrentPlayer);
        EXPECT_TRUE(sdk->kitStarted.empty());
        TearDown();
    }
}

TEST_F(TapTapManagerTest, TheKitAnswersALoginOnceAndLaterMessagesReachNoOne) {
    LogCapture log;
    // No login is waiting yet, so this 500 must be neither delivered nor kept for the login that
    // follows; the single Regist expected below belongs to the later 500.
    sdk->kitMessage(500, "before any login");
    Login();
    sdk->LoginSucceeds(TapUser("obj-1", "Fox"));
    sdk->kitMessage(500, "ok");
    sdk->kitMessage(1050, "time is up");
    sdk->kitException("late");
    EXPECT_EQ(logins, std::vector<LoginResult>{LoginResult::Regist});
    EXPECT_FALSE(Manager().LoginWaiting());
    EXPECT_FALSE(log.Has("Fox")) << "who logged in stays out of the log";
    EXPECT_FALSE(log.Has("obj-1"));
}

TEST_F(TapTapManagerTest, TheRememberedLoginCheckAnswersOnce) {
    struct Case {
        const char* name;
        std::optional<TapTapUser> user;
        std::optional<TapTapError> userError;
        bool authenticated;
        std::optional<TapTapError> authError;
        bool valid;
    };
    // The "no user" row keeps authenticated true and the "expired" row keeps the user, so each
    // shows that one missing condition is enough to fail the check.
    const std::vector<Case> cases = {
        {"no user", std::nullopt, std::nullopt, true, std::nullopt, false},
        {"still authenticated", TapUser("obj-2"), std::nullopt, true, std::nullopt, true},
        {"expired", TapUser("obj-2"), std::nullopt, false, std::nullopt, false},
        {"user lookup failed", std::nullopt, TapTapError{7, "down"}, true, std::nullopt, false},
        {"check failed", TapUser("obj-2"), std::nullopt, true, TapTapError{8, "down"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LogCapture log;
        sdk->currentUser = c.user;
        sdk->currentUserError = c.userError;
        sdk->authenticated = c.authenticated;
        sdk->authError = c.authError;
        // Makes the script give its answers twice, while checks must still hold exactly one entry.
        sdk->answerTimes = 2;
        Check();
        EXPECT_EQ(checks, std::vector<bool>{c.valid});
        // A player is remembered only if the whole check passes; in the "expired" and "check
        // failed" rows a user was found and must still not be kept.
        EXPECT_EQ(Manager().CurrentPlayer.has_value(), c.valid);
        if (c.userError || c.authError) {
            EXPECT_TRUE(log.Has("encounter exception:"));
        }
        EXPECT_TRUE(sdk->kitStarted.empty()) << "no anti-addiction check on this path";
        TearDown();
    }
}

TEST_F(TapTapManagerTest, LogoutEndsWhenTheSdkHasLoggedOut) {
    Login();
    sdk->LoginSucceeds(TapUser("obj-3"));
    // The script now parks the SDK's completion in pendingLogout, so the test can look at the
    // routine while it waits.
    sdk->holdLogout = true;
    auto handle = Scheduler::Instance().Start(Manager().Logout(), "test.logout");
    Scheduler::Instance().Advance(0.1);
    EXPECT_FALSE(handle.Done());
    ASSERT_TRUE(sdk->pendingLogout);
    sdk->pendingLogout();
    // Calling the completion does not resume the routine by itself; the scheduler has to advance
    // once more before the handle is done.
    Scheduler::Instance().Advance(0.1);
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(sdk->logouts, 1);
    EXPECT_FALSE(Manager().CurrentPlayer);
}

TEST(DesktopTapTapSdk, NoLoginWorksAndTheTipTextIsInTheGameTables) {
    auto& manager = TapTapManager::Instance();
    // No SetSdk follows this Reset, so the manager falls back to an SDK of its own, on which login
    // is unavailable.
    manager.Reset();
    manager.Init(Settings());
    EXPECT_FALSE(manager.Available());
    std::vector<bool> checks;
    manager.CheckLoginAsync([&](bool ok) { checks.push_back(ok); });
    // Checked without advancing the scheduler: when TapTap is unavailable the answer comes during
    // the call itself, as it does for the login below.
    EXPECT_EQ(checks, std::vector<bool>{false});
    std::vector<LoginResult> logins;
    manager.LoginAsync([&](LoginResult r) { logins.push_back(r); });
    EXPECT_EQ(logins, std::vector<LoginResult>{LoginResult::Exception});

    GameTables tables;
    tables.LoadFromDirectory(GameTables::DefaultTablesDir());
    const auto* strings = tables.GetTable<StringTable>();
    ASSERT_NE(strings, nullptr);
    // The tip is table data looked up by id, so removing or renumbering that row breaks this test
    // and not the build.
    EXPECT_NE(strings->Text(TapTapManager::UnavailableTextId).find("TapTap"), std::string::npos);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
