/*
 * Runs the verification service as a child process and checks, over loopback, the answers it gives
 * and how the WebRequest client reports them. Most tests start a ServiceProcess, assert that its
 * port is above 0 (a service that did not start leaves 0), post a form through PostAndWait, and
 * compare status and word. Preflights and unfinished handshakes go over raw sockets instead,
 * because the form client cannot send them. The transport tests swap the service for a silent,
 * fixed-answer or absent peer, so that client failures are seen apart from service answers. The
 * TLS tests make a certificate first, since both the service and the trusting client read it from
 * disk.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/FixedAnswerServer.h"
#include "app/VerifyServiceSupport.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "services/WebRequest.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Digits seven to fourteen are the birth date, 1990-03-07, which makes the holder 36 on
// ServiceDate. The last digit is a check character over the others, so changing 3 to 4 alone gives
// the bad check case below.
const std::string AdultId = "110101199003071233";
// Born 2010-06-15, so the sixteenth birthday falls 23 days after ServiceDate. Moving either date
// changes the age the service works out.
const std::string MinorId = "110101201006151239";  // 15 on the service's fixed date
// Handed to the service as --today, so that the ages do not drift with the real calendar.
const std::string ServiceDate = "2026-05-23";

// The letter 'a' needs no escaping in a form, so the encoded body grows by the given bytes plus
// the short field name. With 3000 it lands over 1 KB and still under the 4 KB limit.
FormFields WithPadding(FormFields fields, size_t bytes) {
    fields.push_back({"pad", std::string(bytes, 'a')});
    return fields;
}

struct AnswerCase {
    const char* what;
    FormFields fields;
    long status;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AnswerCase. Failures then show the case's name instead of a dump of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.what;
}

// One service process serves the whole suite, so its output pipe is state the cases share. Each
// case must read the one log line its request causes, or the next case would read a stale one.
class VerifyAnswers : public ::testing::TestWithParam<AnswerCase> {
  protected:
    static void SetUpTestSuite() {
        // The constructor returns after it has read the service's first line or given up after 10
        // s, so the listening line is already taken when a case reads the log. Rate 0 goes with
        // nine posts from one address, none of which expects a 429.
        _service = new ServiceProcess({"--today", ServiceDate, "--rate", "0"});
    }
    static void TearDownTestSuite() {
        // The destructor sends SIGTERM and waits for the child, so no service outlives the suite.
        delete _service;
        _service = nullptr;
    }
    static ServiceProcess* _service;
};
ServiceProcess* VerifyAnswers::_service = nullptr;

TEST_P(VerifyAnswers, ServiceAnswersTheClientsForm) {
    ASSERT_GT(_service->Port(), 0);
    const auto& c = GetParam();
    WebResponse r = PostAndWait(_service->Url(), c.fields);
    EXPECT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.text, c.text);
    // The service's log line: method, status and word; never the form.
    std::string line = _service->ReadLine(5s);
    // For the under age case this is "POST 200 UNDER_AGE". Comparing the whole line also proves
    // that no name or ID number was appended to it.
    EXPECT_EQ(line, "POST " + std::to_string(c.status) + " " + c.text);
}

// Refusals of a well-formed form still carry status 200 and differ by word; a form lacking a field
// gets 400 and an oversized one 413. The 5000 letters of the name pass 4096 bytes by themselves,
// before the other fields are counted.
INSTANTIATE_TEST_SUITE_P(
    Form, VerifyAnswers,
    ::testing::Values(
        AnswerCase{"adult", Form("张三", AdultId), 200, "OK"},
        AnswerCase{"under age", Form("张三", MinorId), 200, "UNDER_AGE"},
        AnswerCase{"name with a middle dot", Form("买买提·艾力", AdultId), 200, "OK"},
        AnswerCase{"bad check character", Form("张三", "110101199003071234"), 200, "BAD_ID_CHECK"},
        AnswerCase{"ASCII name", Form("Zhang & San=1", AdultId), 200, "BAD_NAME"},
        AnswerCase{"unknown game", Form("张三", AdultId, "other"), 200, "UNKNOWN_GAME"},
        AnswerCase{"missing field", FormFields{{"name", "张三"}, {"game", "fenni"}}, 400,
                   "BAD_REQUEST"},
        AnswerCase{"body over 4 KB", Form(std::string(5000, 'a'), AdultId), 413, "TOO_LARGE"},
        // Over 1 KB the client asks whether to go on before it sends the body.
        AnswerCase{"form of 3 KB", WithPadding(Form("张三", AdultId), 3000), 200, "OK"}));

// Needs a process of its own, because the count of requests must start at nothing. The three
// accepted posts and the fourth have to fall within the same minute.
TEST(VerifyService, LimitsRequestsPerMinuteFromOneAddress) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "3"});
    ASSERT_GT(service.Port(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PostAndWait(service.Url(), Form("张三", AdultId)).text, "OK") << i;
    }
    WebResponse limited = PostAndWait(service.Url(), Form("张三", AdultId));
    // Being limited is still a complete HTTP answer, so the transport reports success while
    // Succeeded() is false.
    EXPECT_TRUE(limited.transportOk);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.text, "TOO_MANY_REQUESTS");
    EXPECT_FALSE(limited.Succeeded());
}

// One raw HTTP exchange on loopback (the browser's preflight is no form post): the whole answer.
std::string Exchange(int port, const std::string& request) {
    // A failed connect or a short send leaves the answer empty, and the caller's checks on its
    // text then fail.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        pollfd p{fd, POLLIN, 0};
        char chunk[1024];
        // The 5 s limit starts again for each chunk, so it bounds a silence and not the whole
        // exchange. The normal end is a read of 0 when the service closes the connection.
        while (::poll(&p, 1, 5000) > 0) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            answer.append(chunk, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return answer;
}

// Asks for Connection: close because Exchange reads until the peer closes; with a kept-alive
// connection it would sit out its poll limit. Extra headers are pasted in as they are, so each
// must end with its own line break.
std::string Request(const std::string& method, const std::string& body,
                    const std::string& extraHeaders = "") {
    return method + " /verification HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Origin: http://127.0.0.1:8080\r\nConnection: close\r\n" + extraHeaders +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The browser build posts from the page's origin: every answer lets the page read it, and the
// preflight a browser may send first is answered.
TEST(VerifyService, AnswersPagesOfAnotherOrigin) {
    const std::string form = WebRequest::EncodeForm(Form("张三", AdultId));
    struct Case {
        const char* what;
        std::string request;
        const char* status;
        const char* body;
    };
    const Case cases[] = {
        {"form post", Request("POST", form), "HTTP/1.1 200", "OK"},
        {"bad request", Request("POST", "name=x"), "HTTP/1.1 400", "BAD_REQUEST"},
        {"preflight",
         Request("OPTIONS", "",
                 "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: "
                 "content-type\r\n"),
         "HTTP/1.1 204", ""},
    };
    ServiceProcess service({"--today", ServiceDate});
    ASSERT_GT(service.Port(), 0);
    for (const auto& c : cases) {
        const std::string answer = Exchange(service.Port(), c.request);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.what << ": " << answer;
        const auto first = answer.find("Access-Control-Allow-Origin: *\r\n");
        EXPECT_NE(first, std::string::npos) << c.what;
        // If the header was not found, first + 1 wraps round to 0 and the whole answer is searched
        // again.
        EXPECT_EQ(answer.find("Access-Control-Allow-Origin", first + 1), std::string::npos)
            << c.what << ": named once, or a browser refuses the answer";
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), c.body) << c.what;
    }
    const std::string preflight = Exchange(service.Port(), cases[2].request);
    EXPECT_NE(preflight.find("Access-Control-Allow-Methods: POST, OPTIONS"), std::string::npos);
    EXPECT_NE(preflight.find("Access-Control-Allow-Headers: Content-Type"), std::string::npos);

    // Narrowed to one origin, the answer names it and says it varies with the origin.
    ServiceProcess narrowed({"--today", ServiceDate, "--allow-origin", "http://127.0.0.1:8080"});
    // The Origin header that Request writes is the very origin allowed here. Had the service not
    // started, the port would be 0 and the empty answer would fail both checks.
    const std::string answer = Exchange(narrowed.Port(), Request("POST", form));
    EXPECT_NE(answer.find("Access-Control-Allow-Origin: http://127.0.0.1:8080\r\n"),
              std::string::npos);
    EXPECT_NE(answer.find("Vary: Origin\r\n"), std::string::npos);
}

// February 30 does not exist, " , " holds nothing but blank codes, and the last case names an
// existing file that is a program, not a certificate. Each entry is an option followed by its
// value, which the failure message relies on.
TEST(VerifyService, RefusesAnImpossibleDateNoGameCodeAndUnusableTls) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--today", "2026-02-30"},
          {"--games", ""},  // it accepted every form without a game field
          {"--games", " , "},
          {"--cert", testing::VerifyPath()}}) {
        ServiceProcess service(args);
        // A service that exits closes its end of the pipe, so the constructor stops reading
        // without waiting out its 10 s and the port stays 0.
        EXPECT_EQ(service.Port(), 0) << args[0] << " '" << args[1] << "'";
    }
}

TEST(VerifyService, GameCodesAreReadWithoutTheSpacesAroundThem) {
    // The space after the comma is the point: read literally, the second code would be " fenni"
    // and the first post would be refused.
    ServiceProcess service({"--today", ServiceDate, "--games", "other, fenni"});
    ASSERT_GT(service.Port(), 0);
    EXPECT_EQ(PostAndWait(service.Url(), Form("张三", AdultId, "fenni")).text, "OK");
    EXPECT_EQ(PostAndWait(service.Url(), Form("张三", AdultId, "")).text, "UNKNOWN_GAME");
}

TEST(VerifyService, ASecondServiceOnAPortInUseRefusesToStart) {
    ServiceProcess first({"--today", ServiceDate});
    ASSERT_GT(first.Port(), 0);
    // The port is given explicitly here; the default 0 would let the second service pick a free
    // one and start.
    ServiceProcess second({"--today", ServiceDate}, first.Port());
    EXPECT_EQ(second.Port(), 0) << "two services would share the players' requests";
    EXPECT_EQ(PostAndWait(first.Url(), Form("张三", AdultId)).text, "OK");
}

TEST(WebRequestTransport, NothingListeningIsATransportFailure) {
    WebResponse r =
        PostAndWait("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/verification",
                    Form("张三", AdultId));
    EXPECT_FALSE(r.transportOk);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    // Error text may end up in a log, so it must not repeat the ID number from the form.
    EXPECT_EQ(r.error.find(AdultId), std::string::npos);
}

TEST(WebRequestTransport, AnAnswerOfAnotherStatusIsNoSuccessWhateverItsBody) {
    // The body says OK each time, so a client that judged by the text alone would pass these off
    // as successes. The redirect status must reach the caller as it is, too.
    for (int status : {500, 404, 403, 302, 304}) {
        FixedAnswerServer server(status, "OK");
        ASSERT_GT(server.Port(), 0);
        WebResponse r = PostAndWait(server.Url(), Form("张三", AdultId));
        EXPECT_TRUE(r.transportOk) << status << ": " << r.error;
        EXPECT_EQ(r.status, status);
        EXPECT_FALSE(r.Succeeded()) << status;
        EXPECT_EQ(r.error, "HTTP status " + std::to_string(status));
    }
    // The reverse case: an empty body with a 2xx status is a success.
    FixedAnswerServer fine(204, "");
    EXPECT_TRUE(PostAndWait(fine.Url(), Form("张三", AdultId)).Succeeded());
}

TEST(WebRequestTransport, ServerThatNeverAnswersRunsOutOfTime) {
    // The kernel completes the connection from the listen queue, so the limit runs out while
    // waiting for an answer and not while connecting.
    SilentServer silent;
    WebRequestOptions options;
    options.timeLimitSeconds = 1;
    // The transport's own word that its limit ran out; how long that took is no test's business.
    WebResponse r =
        PostAndWait("http://127.0.0.1:" + std::to_string(silent.Port()) + "/verification",
                    Form("张三", AdultId), options);
    EXPECT_FALSE(r.transportOk);
    EXPECT_TRUE(r.timedOut) << r.error;
}

// The result is written through the reference after the wait, so the caller's variable must
// outlive the routine.
Routine ProcessVerify(const std::string& url, WebResponse& out) {
    auto answer = WebRequest::Post(url, Form("张三", MinorId));
    co_await answer;
    out = answer->Result;
}

TEST(WebRequestTransport, RoutineWaitsForTheAnswerFrameByFrame) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "0"});
    ASSERT_GT(service.Port(), 0);
    Scheduler scheduler;
    WebResponse out;
    scheduler.Start(ProcessVerify(service.Url(), out), "ProcessVerify");
    // Each frame waits for the transport's word that a request ended (bounded), not for a time.
    for (int frame = 0; frame < 1000 && out.text.empty(); ++frame) {
        // The wait lets the transport finish and Advance then gives the routine its turn. A
        // thousand frames of at most 50 ms bound the waiting at about 50 s.
        WebRequest::WaitForCompleted(50ms);
        scheduler.Advance(0.01);
    }
    EXPECT_EQ(out.text, "UNDER_AGE");
    EXPECT_EQ(WebRequest::Pending(), 0);
}

// A certificate for 127.0.0.1, made by the openssl tool for this run.
class VerifyOverTls : public ::testing::Test {
  protected:
    // The certificate is self-signed, so one file serves both as the service's certificate and as
    // the client's CA. The alternative name carries the IP because the URL names the host by
    // address. Leftovers of an earlier run are deleted first, and a failed openssl run stops the
    // test before its body.
    void SetUp() override {
        _dir = testing::ScratchDir("tls");
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        const std::string cmd =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout " +
            (_dir / "key.pem").string() + " -out " + (_dir / "cert.pem").string() +
            " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "openssl could not make a certificate";
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path _dir;
};

TEST_F(VerifyOverTls, ClientTrustsOnlyTheCertificateItIsGiven) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "0", "--cert",
                            (_dir / "cert.pem").string(), "--key", (_dir / "key.pem").string()});
    ASSERT_GT(service.Port(), 0);
    // The scheme comes from the service's own listening line, so this shows that it really went
    // over to TLS.
    ASSERT_EQ(service.Url().rfind("https://", 0), 0u);

    WebRequestOptions trusting;
    trusting.caFile = (_dir / "cert.pem").string();
    WebResponse ok = PostAndWait(service.Url(), Form("张三", AdultId), trusting);
    EXPECT_TRUE(ok.Succeeded()) << ok.error;
    EXPECT_EQ(ok.text, "OK");

    // The same service and form with default options: without the CA file the self-signed
    // certificate must be rejected, and no answer text may come through.
    WebResponse untrusted = PostAndWait(service.Url(), Form("张三", AdultId), {});
    EXPECT_FALSE(untrusted.transportOk);
    EXPECT_FALSE(untrusted.error.empty());
    EXPECT_TRUE(untrusted.text.empty());
}

// curl read a FIFO given as the CA file itself: the request never ended, past its time limit.
TEST_F(VerifyOverTls, TrustedCertificatesThatAreNoPlainFileFailTheRequestAtOnce) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "0", "--cert",
                            (_dir / "cert.pem").string(), "--key", (_dir / "key.pem").string()});
    ASSERT_GT(service.Port(), 0);
    int n = 0;
    for (const auto& c : testing::OddFiles()) {
        // The skipped kind would fail for another reason than the one looked for below.
        if (c.kind == testing::OddFile::Deep) continue;  // a plain file: curl finds no certificate
        SCOPED_TRACE(c.what);
        WebRequestOptions options;
        options.timeLimitSeconds = 3;
        // The counter gives each odd file a fresh path, so none is made over the one before.
        options.caFile = (_dir / ("odd" + std::to_string(++n) + ".pem")).string();
        ASSERT_TRUE(testing::MakeOddFile(options.caFile, c.kind));
        WebResponse r = PostAndWait(service.Url(), Form("张三", AdultId), options);
        EXPECT_FALSE(r.transportOk);
        // A request stuck on the file would end with timedOut set after 3 s, so this tells an
        // early refusal from a hang.
        EXPECT_FALSE(r.timedOut) << "refused before the request went out";
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
    WebRequestOptions missing;
    missing.caFile = (_dir / "none.pem").string();
    WebResponse r = PostAndWait(service.Url(), Form("张三", AdultId), missing);
    EXPECT_FALSE(r.transportOk);
    EXPECT_NE(r.error.find("none.pem"), std::string::npos) << r.error;
}

// A handshake that never ends holds no worker and is closed at the request's deadline.
TEST_F(VerifyOverTls, AStalledHandshakeHoldsNoOneUp) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "0", "--request-seconds", "1",
                            "--cert", (_dir / "cert.pem").string(), "--key",
                            (_dir / "key.pem").string()});
    ASSERT_GT(service.Port(), 0);
    // The vector keeps the clients alive, and with them their sockets, while the good request
    // runs; destroying one would close its connection and end the stall.
    std::vector<std::unique_ptr<RawClient>> stalled;
    for (int i = 1; i <= 20; ++i) {
        stalled.push_back(
            std::make_unique<RawClient>(service.Port(), "127.0.3." + std::to_string(i)));
        // The length is given explicitly so that exactly these three bytes go out. A TLS record
        // header has five, so the service is left waiting for the rest.
        stalled.back()->Send(std::string("\x16\x03\x01", 3));  // a ClientHello begun
    }
    WebRequestOptions trusting;
    trusting.caFile = (_dir / "cert.pem").string();
    EXPECT_EQ(PostAndWait(service.Url(), Form("张三", AdultId), trusting).text, "OK");
    // The service's deadline is 1 s; the 30 s here leave room for a slow machine and do not
    // measure the delay.
    EXPECT_TRUE(stalled.front()->ClosedBy(30s)) << "the stalled handshake is still open";
}

}  // namespace
}  // namespace com::ostrune::fennicrest
