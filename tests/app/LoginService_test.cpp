/*
 * Drives the guest login of the start screen from typed form to stored account, with real web
 * requests to servers on loopback. UseService writes the settings that choose the server and has
 * to run before the form goes out; OpenAndType then fills in the panel, and Submit steps frames
 * until the request has ended. A verdict moves the panel to its answer page, whose close button
 * completes the login, while a failed request leaves the input page up with a tip. The log is
 * captured along the way, so that tests can show the identity is absent from it.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/FixedAnswerServer.h"
#include "app/VerifyServiceSupport.h"
#include "data/GameTables.h"
#include "data/StringTable.h"
#include "engine/HostPlatform.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "services/AudioManager.h"
#include "services/Settings.h"
#include "services/TapTapManager.h"
#include "services/WebRequest.h"
#include "support/ScratchDir.h"
#include "support/StartScreenFixture.h"
#include "ui/GameInitializer.h"
#include "ui/PanelLogin.h"
#include "ui/PanelMessage.h"
#include "ui/SplashScene.h"

namespace com::ostrune::fennicrest {
namespace {

namespace fs = std::filesystem;

constexpr const char* Panel = "SplashScene/Popups/PanelLogin/PanelLogin";
const std::string Name = "王小明";
// Digits 7 to 14 of an identity number are the birth date. On the date the tests give the service,
// this holder is 36 and the next one 15, and both numbers end in a valid check character, so the
// two forms differ in age and not in form.
const std::string AdultId = "110101199003071233";
const std::string MinorId = "110101201006151239";

// The start screen with its guest panel talking to a real verification service on loopback.
// The service's date is fixed, so the minor stays a minor.
class LoginServiceTest : public testing::StartScreenFixture {
  protected:
    // The data folder is set before the base SetUp, so the start screen comes up on the emptied
    // scratch folder and not on whichever folder was in force before.
    void SetUp() override {
        dir = testing::ScratchDir("login");
        fs::remove_all(dir);
        fs::create_directories(dir);
        HostPlatform::SetDataFolder(dir);
        StartScreenFixture::SetUp();
        // What the log says, to check the identity never reaches it.
        sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
        // The default logger is shared by the whole process, so the sink is added beside those
        // already there, and TearDown has to take out exactly this one.
        spdlog::default_logger()->sinks().push_back(sink);
    }
    // The sink writes into `log`, a member of this fixture, and must leave the logger before the
    // fixture is destroyed; a later message would otherwise go to a dead stream. The settings are
    // reloaded last, once the data folder is reset, so this test's service address does not carry
    // over into the next test.
    void TearDown() override {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        StartScreenFixture::TearDown();
        fs::remove_all(dir);
        HostPlatform::SetDataFolder({});
        Settings::Instance().Reload();
    }

    // The settings of the data folder point the game at `url`.
    void UseService(const std::string& url, double timeLimit = 15, const std::string& caFile = "") {
        // The stream is a temporary: it is closed at the end of this statement, so the file is
        // complete when Reload reads it. The values go into the JSON as they are, without
        // escaping.
        std::ofstream(dir / "settings.json")
            << "{\"verificationUrl\": \"" << url << "\", \"requestTimeLimitSeconds\": " << timeLimit
            << ", \"requestCaFile\": \"" << caFile << "\"}";
        Settings::Instance().Reload();
    }
    // The splash up with its buttons, the guest panel open and the identity typed in.
    void OpenAndType(const std::string& name, const std::string& idCard) {
        // Open runs on each call, so a test can call this in a loop and start from a fresh panel.
        // The ASSERT lines here return from this helper and not from the calling test.
        Open();
        app->Step(30);
        ASSERT_TRUE(app->Press("SplashScene/buttons/guest"));
        ASSERT_TRUE(app->TypeInto(std::string(Panel) + "/frame/input/name/field", name));
        app->Step();
        ASSERT_TRUE(app->TypeInto(std::string(Panel) + "/frame/input/id/field", idCard));
        app->Step();
    }
    // Submits and steps frames in real time until the request has ended (bounded).
    void Submit(double seconds = 10) {
        // The two checks after the press come before any frame is stepped: the button must be
        // disabled and relabelled by the press itself, or a second press could send the form
        // twice.
        ASSERT_TRUE(app->Press(std::string(Panel) + "/frame/input/submit"));
        EXPECT_FALSE(SubmitEnabled()) << "submit waits for the request";
        EXPECT_EQ(SubmitLabel(), StringTable::Get(174)) << "and says it is working";
        // A real-time bound, since the answer comes from a server and not from the app's own
        // clock. It has to be longer than the request time limit a test relies on: the silent
        // server test sets a limit of 1 s and waits up to 8 s.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (SplashScene::Instance->Login().Requesting() &&
               std::chrono::steady_clock::now() < deadline) {
            // Each pass gives the request up to 20 ms and then steps one frame, so the loop
            // neither spins at full speed nor keeps the app from taking in the result.
            WebRequest::WaitForCompleted(std::chrono::milliseconds(20));
            app->Step();
        }
        ASSERT_FALSE(SplashScene::Instance->Login().Requesting()) << "the request never ended";
        // One more frame, so that the page is checked after the frame in which the request ended.
        app->Step();
    }
    // True when the node exists and it and its parents are active. A missing node and a hidden one
    // both give false.
    bool Visible(const std::string& path) {
        UiNode* node = app->Find(std::string(Panel) + "/" + path);
        return node && node->ActiveInHierarchy();
    }
    std::string SubmitLabel() {
        return app->Find(std::string(Panel) + "/frame/input/submit/text")->Text->text;
    }
    bool SubmitEnabled() {
        return app->Find(std::string(Panel) + "/frame/input/submit")->Button->interactable;
    }
    std::string Answer() {
        return app->Find(std::string(Panel) + "/frame/response/text")->Text->text;
    }
    // Closing the answer page is what acts on the verdict: after a success it creates the account
    // and loads the menu, after a refusal it closes the panel.
    void Close() { ASSERT_TRUE(app->Press(std::string(Panel) + "/frame/response/close")); }
    void ExpectNoIdentityInTheLog() {
        const std::string text = log.str();
        EXPECT_EQ(text.find(Name), std::string::npos);
        EXPECT_EQ(text.find(AdultId), std::string::npos);
        EXPECT_EQ(text.find(MinorId), std::string::npos);
    }

    fs::path dir;
    std::ostringstream log;
    // Kept so that TearDown can find this sink among the logger's others by pointer.
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
};

TEST_F(LoginServiceTest, AVerifiedAdultGetsAGuestAccountAndTheMenu) {
    ServiceProcess service({"--today", "2026-05-23"});
    UseService(service.Url());
    OpenAndType(Name, AdultId);
    Submit();
    EXPECT_TRUE(Visible("frame/response"));
    EXPECT_EQ(Answer(), StringTable::Get(41));
    EXPECT_FALSE(Visible("frame/input/quit")) << "a verified player cannot quit here";
    Close();
    ASSERT_TRUE(app->Settle());  // the menu loads through a fade
    EXPECT_EQ(menus, 1);
    // The account is built from the device identifier, so nothing the player typed becomes part of
    // it.
    EXPECT_EQ(PanelLogin::NativeAccount(), "guest_" + HostPlatform::DeviceIdentifier());
    EXPECT_FALSE(PanelLogin::Shigmma());
    ExpectNoIdentityInTheLog();
}

// The service does answer here, so this is a verdict and not a failure: the answer page shows text
// 42, and closing it leads back to the start screen with the guest button, not to the menu.
TEST_F(LoginServiceTest, AMinorIsTurnedAwayAndGetsNoAccount) {
    ServiceProcess service({"--today", "2026-05-23"});
    UseService(service.Url());
    OpenAndType(Name, MinorId);
    Submit();
    EXPECT_EQ(Answer(), StringTable::Get(42));
    Close();
    app->Settle();
    EXPECT_EQ(menus, 0);
    EXPECT_FALSE(PanelLogin::CheckLogin());
    EXPECT_FALSE(Visible("")) << "the panel closed";
    EXPECT_TRUE(app->Find("SplashScene/buttons/guest")->ActiveInHierarchy());
    ExpectNoIdentityInTheLog();
}

TEST_F(LoginServiceTest, AFormTheDeviceFindsWrongIsNeverSentAndSaysWhichField) {
    // Nobody listens: a form that went out would end in the "no service" tip instead.
    UseService("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/verification");
    struct Case {
        std::string name, idCard;
        int tip;
    };
    // The tip number tells the cases apart. A wrong check character and an impossible day share
    // 173, since both mean a number of the right length that is not valid.
    const Case cases[] = {
        {"", AdultId, 169},                 // no name
        {"A", AdultId, 170},                // not a Chinese name
        {Name, "", 171},                    // no number
        {Name, "11010119900307", 172},      // too short
        {Name, "110101199003071234", 173},  // wrong check character
        {Name, "110101199002301238", 173},  // no such day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        OpenAndType(c.name, c.idCard);
        // Pressed directly and not through Submit, which expects the button to be disabled while a
        // request runs; here no request may start at all.
        ASSERT_TRUE(app->Press(std::string(Panel) + "/frame/input/submit"));
        EXPECT_FALSE(SplashScene::Instance->Login().Requesting()) << "nothing was sent";
        EXPECT_TRUE(SubmitEnabled());
        EXPECT_EQ(SubmitLabel(), StringTable::Get(129));
        EXPECT_TRUE(Visible("frame/input"));
        // Fatal, because the next lines dereference the instance.
        ASSERT_NE(PanelMessage::Instance, nullptr);
        EXPECT_TRUE(PanelMessage::Instance->TipImage().ActiveInHierarchy());
        EXPECT_EQ(PanelMessage::Instance->TipLabel().Text->text, StringTable::Get(c.tip));
    }
    EXPECT_FALSE(PanelLogin::CheckLogin());
}

TEST_F(LoginServiceTest, NoServiceListeningKeepsTheInputPage) {
    UseService("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/verification");
    OpenAndType(Name, AdultId);
    Submit();
    EXPECT_TRUE(Visible("frame/input"));
    EXPECT_FALSE(Visible("frame/response"));
    EXPECT_TRUE(SubmitEnabled()) << "the player can try again";
    ASSERT_NE(PanelMessage::Instance, nullptr);
    EXPECT_TRUE(PanelMessage::Instance->TipImage().ActiveInHierarchy()) << "and is told why";
    EXPECT_EQ(PanelMessage::Instance->TipLabel().Text->text, StringTable::Get(93));
    // The failure itself must be in the log, which also shows that the capture works; without
    // that, finding no identity there would prove little.
    EXPECT_NE(log.str().find("Verification failed"), std::string::npos);
    ExpectNoIdentityInTheLog();
}

TEST_F(LoginServiceTest, AutoplayStopsSendingTheFormAfterItsTriesWhenNoServiceListens) {
    UseService("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/verification");
    int gaveUp = 0;
    SplashScene::Options options;
    options.autoplay = true;
    options.onAutoplayGaveUp = [&gaveUp] { ++gaveUp; };
    // The options are registered before Open, so the splash that comes up is the one with autoplay
    // on. The callback counts into a local of this test.
    SplashScene::Register(options);
    Open();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gaveUp == 0 && std::chrono::steady_clock::now() < deadline) {
        WebRequest::WaitForCompleted(std::chrono::milliseconds(5));
        app->Step();
    }
    ASSERT_EQ(gaveUp, 1) << "autoplay never stopped trying";
    app->Step(120);  // two seconds more: nothing goes out again
    EXPECT_EQ(gaveUp, 1);
    size_t sent = 0;
    // `at` is an index, so it stays valid although each str() call returns a new copy; no frame is
    // stepped in this loop, so the text does not change meanwhile.
    for (size_t at = log.str().find("Verification failed"); at != std::string::npos;
         at = log.str().find("Verification failed", at + 1))
        ++sent;
    EXPECT_EQ(sent, static_cast<size_t>(SplashScene::AutoplayLoginTries));
    // The number is spelled out in this text, so a change of AutoplayLoginTries has to be made
    // here too.
    EXPECT_NE(log.str().find("Autoplay: no login after 3 tries"), std::string::npos);
    EXPECT_EQ(menus, 0);
}

TEST_F(LoginServiceTest, AServiceThatNeverAnswersRunsOutOfTime) {
    SilentServer silent;
    // A limit of 1 s in place of the default 15 lets the request time out well inside the 8 s that
    // Submit waits. If the limit were ignored, Submit would fail with its own message and the test
    // would not hang.
    UseService("http://127.0.0.1:" + std::to_string(silent.Port()) + "/verification", 1);
    OpenAndType(Name, AdultId);
    Submit(8);
    EXPECT_TRUE(Visible("frame/input"));
    EXPECT_TRUE(SubmitEnabled()) << "submit is not left disabled forever";
}

struct StatusCase {
    int status;
    bool tls;  // over HTTPS with a certificate the game trusts
};

// GoogleTest finds this by argument type and uses it to print the parameter of a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.status << (c.tls ? " over trusted HTTPS" : " over HTTP");
}

// A server that says "OK" with the wrong status: a broken service, a proxy's error page, a
// redirect to a login portal. Only a 2xx answer verifies anyone.
class LoginAnswerStatusTest : public LoginServiceTest,
                              public ::testing::WithParamInterface<StatusCase> {
  protected:
    // Returns a value, so it can only use EXPECT: an ASSERT needs a void function. The certificate
    // goes into `dir`, and the test names the same cert.pem as the authority the game is to trust.
    std::unique_ptr<FixedAnswerServer> StartServer() {
        const StatusCase c = GetParam();
        if (!c.tls) return std::make_unique<FixedAnswerServer>(c.status, "OK");
        EXPECT_TRUE(MakeLoopbackCertificate(dir)) << "openssl could not make a certificate";
        return std::make_unique<FixedAnswerServer>(c.status, "OK", dir / "cert.pem",
                                                   dir / "key.pem");
    }
};

TEST_P(LoginAnswerStatusTest, OnlyA2xxAnswerCreatesTheGuestAccount) {
    const StatusCase c = GetParam();
    auto server = StartServer();
    ASSERT_GT(server->Port(), 0);
    UseService(server->Url(), 15, c.tls ? (dir / "cert.pem").string() : "");
    OpenAndType(Name, AdultId);
    Submit();
    // The success case ends inside this branch, so the checks below it apply to the failing
    // statuses alone.
    if (c.status / 100 == 2) {
        // The same stand-in with a real success: the transport itself is sound.
        EXPECT_EQ(Answer(), StringTable::Get(41));
        Close();
        ASSERT_TRUE(app->Settle());
        EXPECT_EQ(menus, 1);
        EXPECT_TRUE(PanelLogin::CheckLogin());
        return;
    }
    EXPECT_TRUE(Visible("frame/input")) << "the form stays";
    EXPECT_FALSE(Visible("frame/response"));
    EXPECT_TRUE(SubmitEnabled());
    EXPECT_EQ(PanelMessage::Instance->TipLabel().Text->text, StringTable::Get(93));
    // The logged status must be the one the server sent. For 302 that means the redirect to
    // /elsewhere is itself the failure and is not followed to another answer.
    EXPECT_NE(log.str().find("Verification failed: HTTP status " + std::to_string(c.status)),
              std::string::npos)
        << log.str();
    // Where the answer page did show, its close button is what created the account.
    if (Visible("frame/response")) Close();
    // Sixty frames more give a delayed login the chance to show itself before the account and the
    // menu are checked.
    app->Step(60);
    EXPECT_FALSE(PanelLogin::CheckLogin()) << "no guest account from a failed request";
    EXPECT_EQ(menus, 0);
    ExpectNoIdentityInTheLog();
}

// The failing statuses run over both transports. The 200 over HTTPS is the control: it shows that
// the certificate is accepted, so the other HTTPS cases fail by their status and not in the
// handshake.
INSTANTIATE_TEST_SUITE_P(Statuses, LoginAnswerStatusTest,
                         ::testing::Values(StatusCase{500, false}, StatusCase{404, false},
                                           StatusCase{403, false}, StatusCase{302, false},
                                           StatusCase{500, true}, StatusCase{404, true},
                                           StatusCase{403, true}, StatusCase{302, true},
                                           StatusCase{200, true}));

}  // namespace
}  // namespace com::ostrune::fennicrest
