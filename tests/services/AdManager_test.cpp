/*
 * Drives the reward-video manager through start-up, loading, showing and paying, with a scripted
 * SDK in place of a real one. A test asks for a video with Play, answers the load or show by hand
 * through ads, then steps frames so the manager's routine can act on the answer. Results are read
 * from three logs: overlay calls, analytics events and onFinish answers. The manager, scheduler,
 * platform and overlays are shared by the whole process, so SetUp and TearDown reset them, and
 * table-driven tests call both again for each row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <filesystem>

#include "data/GameTables.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/Overlays.h"
#include "services/Platform.h"
#include "services/ScriptedSdks.h"
#include "support/ScratchDir.h"
#include "ui/MainScene.h"
#include "ui/PanelMessage.h"
#include "ui/PanelWaiting.h"

namespace com::ostrune::fennicrest::testing {
namespace {

using State = AdManager::RewardVideoState;

// The advertising manager on a phone, over a scripted SDK; the overlays and analytics are
// recorded. Time moves only when the test steps frames of real time.
class AdManagerTest : public ::testing::Test {
  protected:
    static constexpr double Frame = 1.0 / 60.0;
    // Points into the adapter that SetUp hands over to the manager; each SetUp replaces both. It
    // is taken before the move, which leaves the local unique_ptr empty.
    ScriptedAdAdapter* ads = nullptr;
    std::vector<std::string> overlay;  // "tip:<text>@<seconds>", "wait", "endwait"
    std::vector<std::string> events;   // analytics hooks, "OnVideoOK:pick3in1,3"
    std::vector<bool> finished;        // onFinish answers

    void SetUp() override {
        overlay.clear();
        events.clear();
        finished.clear();
        Scheduler::Instance().StopAll();
        Scheduler::Instance().SetTimeScale(1);
        Platform::Pretend(true);
        Manager().Reset();
        auto adapter = std::make_unique<ScriptedAdAdapter>();
        ads = adapter.get();
        Manager().SetAdapter(std::move(adapter));
        auto& o = Overlays::Current();
        o.Tip = [this](const std::string& text, double s) {
            // Keeps three characters of the six-decimal text: 1.5 becomes "1.500000" and is logged
            // as "1.5".
            overlay.push_back("tip:" + text + "@" + std::to_string(s).substr(0, 3));
        };
        o.Wait = [this] { overlay.push_back("wait"); };
        o.EndWait = [this] { overlay.push_back("endwait"); };
        AnalyticsManager::Instance().Observer = [this](const AnalyticsManager::Event& e) {
            std::string text = e.hook;
            // The first argument follows a colon and later ones a comma, so OnVideoOK with
            // pick3in1 and 3 becomes "OnVideoOK:pick3in1,3"; a hook without arguments is logged by
            // its bare name.
            for (size_t i = 0; i < e.args.size(); ++i) text += (i ? "," : ":") + e.args[i];
            events.push_back(text);
        };
    }
    void TearDown() override {
        Scheduler::Instance().StopAll();
        Scheduler::Instance().SetTimeScale(1);
        Manager().Reset();
        // The handlers, and the observer below, capture this fixture, which is destroyed after the
        // test, so they must not stay installed.
        Overlays::Current() = Overlays{};
        AnalyticsManager::Instance().Observer = nullptr;
        Platform::Pretend(std::nullopt);
    }

    static AdManager& Manager() { return AdManager::Instance(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) Scheduler::Instance().Advance(Frame);
    }
    // Rounds to the nearest whole frame: 3.5 seconds is 210 frames and 0.2 is 12. Without the
    // added half, a quotient a hair under a whole number would lose a frame.
    void Seconds(double s) { Frames(static_cast<int>(s / Frame + 0.5)); }
    // Starts up as the splash screen does; the first load is then asked.
    void Initialize() {
        Scheduler::Instance().Start(Manager().ProcessInitialize(), "test.init");
        Frames(2);
    }
    void Cache() {
        Initialize();
        ads->AnswerLoad(true);
        Frames();
        ASSERT_EQ(Manager().State(), State::Cached);
    }
    void Play(const std::string& src = "pick3in1") {
        Manager().PlayRewardVideo(src, [this](bool ok) { finished.push_back(ok); });
    }
};

TEST_F(AdManagerTest, OffAPhoneTheRewardIsGrantedAtOnceAndNothingIsReported) {
    Platform::Pretend(false);
    Scheduler::Instance().Start(Manager().ProcessInitialize(), "test.init");
    Frames(2);
    EXPECT_TRUE(ads->initialized.empty());
    EXPECT_TRUE(ads->loads.empty());
    // No frame is stepped after this call, so the reward must come from inside PlayRewardVideo
    // itself.
    Play("revival");
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(overlay.empty());
    EXPECT_TRUE(ads->shows.empty());
}

TEST_F(AdManagerTest, InitializationNamesThePlayerAndLoadsTheFirstVideo) {
    Initialize();
    EXPECT_EQ(ads->initialized, std::vector<std::string>{"player123"});
    ASSERT_EQ(ads->loads.size(), 1u);
    EXPECT_EQ(Manager().State(), State::Loading);
}

TEST_F(AdManagerTest, ALoadEndsByItsAnswerOrAfterTwentyRealSeconds) {
    struct Case {
        const char* name;
        std::optional<bool> answer;  // none: the SDK never answers
        double timeScale;
        State after;
    };
    for (const Case& c :
         {Case{"loaded", true, 1, State::Cached}, Case{"failed", false, 1, State::Unavailable},
          Case{"silent", std::nullopt, 1, State::Unavailable},
          Case{"silent in fast play", std::nullopt, 2, State::Unavailable}}) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh manager and adapter, so the fixture's steps are run by hand
        // inside the loop. The time scale is set afterwards, since SetUp puts it back to 1.
        SetUp();
        Scheduler::Instance().SetTimeScale(c.timeScale);
        Initialize();
        if (c.answer) {
            ads->AnswerLoad(*c.answer);
            Frames();
        } else {
            // 19.9 seconds are 1194 frames, just short of the limit, and the 12 below carry the
            // load past it. At time scale 2, game time passes 20 seconds after 10 real ones, so a
            // limit in game time would already have ended the load here.
            Seconds(19.9);
            EXPECT_EQ(Manager().State(), State::Loading) << "real time counts, not game time";
            Seconds(0.2);
        }
        EXPECT_EQ(Manager().State(), c.after);
        TearDown();
    }
}

TEST_F(AdManagerTest, ALoadAnswerAfterTheTimeoutIsIgnored) {
    Initialize();
    Seconds(20.2);
    ASSERT_EQ(Manager().State(), State::Unavailable);
    // Index 0 names the load that timed out; its callback can still be called, as a late SDK
    // would.
    ads->AnswerLoad(true, 0);
    Frames();
    EXPECT_EQ(Manager().State(), State::Unavailable);

    // The next request loads afresh; the stale answer has no say in it.
    Play();
    ASSERT_EQ(ads->loads.size(), 2u);
    ads->AnswerLoad(true, 0);
    Frames(2);
    EXPECT_EQ(Manager().State(), State::Loading);
    ads->AnswerLoad(true, 1);
    Frames(2);
    EXPECT_EQ(Manager().State(), State::Playing);
}

TEST_F(AdManagerTest, AWatchedVideoPaysReportsItsPlayTimeAndLoadsTheNext) {
    Cache();
    Play();
    EXPECT_EQ(Manager().State(), State::Playing);
    ASSERT_EQ(ads->shows.size(), 1u);
    EXPECT_EQ(overlay, (std::vector<std::string>{"wait", "endwait"}));
    // The 3 in the event below is this time in whole seconds, with the half dropped.
    Seconds(3.5);
    ads->AnswerShow(true);
    EXPECT_TRUE(finished.empty()) << "the routine answers on its next frame";
    Frames();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(events,
              (std::vector<std::string>{"OnVideoRequest:pick3in1", "OnVideoOK:pick3in1,3"}));
    EXPECT_FALSE(Manager().Busy());
    EXPECT_EQ(ads->loads.size(), 2u) << "the next video loads at once";
    EXPECT_EQ(Manager().State(), State::Loading);
}

TEST_F(AdManagerTest, AVideoClosedEarlyPaysNothingAndStillLoadsTheNext) {
    Cache();
    Play("revival");
    Seconds(1.2);
    ads->AnswerShow(false);
    Frames();
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(events.back(), "OnVideoExit:revival,1");
    EXPECT_EQ(ads->loads.size(), 2u);
    EXPECT_EQ(Manager().State(), State::Loading);
}

TEST_F(AdManagerTest, ARequestDuringALoadWaitsForItFrameByFrame) {
    Initialize();
    Play();
    // Half a second passes with the cover up: "wait" is logged, but "endwait" has to hold off
    // until the load is answered.
    Frames(30);
    EXPECT_TRUE(ads->shows.empty());
    EXPECT_EQ(overlay, std::vector<std::string>{"wait"});
    ads->AnswerLoad(true);
    Frames();
    EXPECT_EQ(ads->shows.size(), 1u);
    EXPECT_EQ(ads->loads.size(), 1u) << "no second load was asked";
    EXPECT_EQ(overlay, (std::vector<std::string>{"wait", "endwait"}));
}

TEST_F(AdManagerTest, NoVideoInTimeShowsATipAndLeavesTheCallerAlone) {
    struct Case {
        const char* name;
        bool silent;  // the load never answers: cut off by the timeout
    };
    for (const Case& c : {Case{"load failed", false}, Case{"load timed out", true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        Play();  // nothing loaded yet: the request loads
        ASSERT_EQ(ads->loads.size(), 1u);
        if (c.silent)
            Seconds(20.2);
        else
            ads->AnswerLoad(false);
        Frames();
        // The callback is not called even with false, unlike for a video closed early. A caller
        // therefore cannot count on an answer to each request.
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(overlay,
                  (std::vector<std::string>{"wait", "endwait", "tip:暂无奖励视频可用.@1.5"}));
        EXPECT_EQ(events,
                  (std::vector<std::string>{"OnVideoRequest:pick3in1", "OnVideoNone:pick3in1"}));
        EXPECT_FALSE(Manager().Busy()) << "the player may try again";
        EXPECT_TRUE(ads->shows.empty());
        TearDown();
    }
}

TEST_F(AdManagerTest, ASecondRequestWhileOneRunsOnlyGetsATip) {
    Cache();
    Play();
    // Drops the first request's "wait" and "endwait", so the log holds just what the second call
    // adds.
    overlay.clear();
    Play("revival");
    EXPECT_EQ(overlay, std::vector<std::string>{"tip:视频加载中，请稍后.@1.5"});
    ads->AnswerShow(true);
    Frames();
    EXPECT_EQ(finished, std::vector<bool>{true}) << "only the first request is answered";
    EXPECT_EQ(ads->shows.size(), 1u);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnVideoRequest:revival"), 0);
}

TEST_F(AdManagerTest, ASecondAnswerOfTheSameShowIsIgnored) {
    Cache();
    Play();
    // Both answers arrive before a frame is stepped, so the routine has not yet acted on the first
    // when the second comes. The first must still win, and the later true must not pay.
    ads->AnswerShow(false);
    ads->AnswerShow(true);
    Frames();
    EXPECT_EQ(finished, std::vector<bool>{false});
    // Searching back from position 0 matches only at the start of the text, so this counts
    // OnVideoOK events whatever their arguments.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("OnVideoOK", 0) == 0; }),
              0);
}

// On the game scene the tips and the waiting cover are its own overlay panels.
TEST_F(AdManagerTest, TheGameSceneShowsTheCoverAndTheTip) {
    namespace fs = std::filesystem;
    fs::path dir = ScratchDir("ads");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Takes out the recorders from SetUp, since this test reads the panels themselves. The
    // pretended phone and the scripted adapter stay in use.
    Overlays::Current() = Overlays{};
    GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
    SceneManager::Instance().Reset();
    ArchiveManager::Shutdown();
    MainScene::Register();
    AppOptions o;
    o.dataFolder = dir;
    auto app = std::make_unique<HeadlessApp>(o);
    app->Start("main");
    ASSERT_NE(PanelWaiting::Instance, nullptr);

    // ProcessInitialize was not run here, so this request asks for the load itself, and the cover
    // must be up before any frame is stepped.
    Play("revival");
    EXPECT_TRUE(PanelWaiting::Instance->Showing());
    ads->AnswerLoad(false);
    app->Step(1);
    EXPECT_FALSE(PanelWaiting::Instance->Showing());
    EXPECT_TRUE(PanelMessage::Instance->TipNode().ActiveInHierarchy());
    EXPECT_EQ(PanelMessage::Instance->TipLabel().Text->text, AdManager::TipNoVideo);
    EXPECT_TRUE(finished.empty());

    app.reset();
    SceneManager::Instance().Reset();
    ArchiveManager::Shutdown();
    HostPlatform::SetDataFolder({});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
