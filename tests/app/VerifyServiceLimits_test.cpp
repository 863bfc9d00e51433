/*
 * Tests how the verification service copes with odd request framing, slow clients and its
 * connection limits. The helpers put together raw HTTP text byte by byte, because an ordinary
 * client would not send malformed or half-finished requests; RawClient sends that text and watches
 * for the answer or the close. Each test starts its own ServiceProcess with the limits it needs,
 * so no connections or log lines carry over between tests. Where a well-behaved player is needed
 * beside the slow ones, the request goes through WebRequest or PostAndWait.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/VerifyServiceSupport.h"
#include "services/WebRequest.h"

namespace com::ostrune::fennicrest {
namespace {

using namespace std::chrono_literals;

const std::string AdultId = "110101199003071233";
// Passed as --today in each test, so the age worked out from AdultId doesn't depend on the day the
// tests run.
const std::string ServiceDate = "2026-05-23";

std::string FormBody() {
    return WebRequest::EncodeForm(Form("张三", AdultId));
}

// A valid form of exactly `bytes` bytes.
std::string FormOfSize(size_t bytes) {
    // The padding is a field of its own, and 'a' needs no escaping, so the count is exact. bytes
    // must be at least the length of the form with "&pad=", or the unsigned subtraction wraps
    // round.
    const std::string form = FormBody() + "&pad=";
    return form + std::string(bytes - form.size(), 'a');
}

// Leaves the header section open: the caller adds the blank line. Each header in extraHeaders must
// bring its own CRLF.
std::string Head(const std::string& extraHeaders, const std::string& target = "/verification") {
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\n" + extraHeaders;
}

std::string Post(const std::string& body, const std::string& extraHeaders = "",
                 const std::string& target = "/verification") {
    return Head(extraHeaders, target) + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// Sends body in pieces of chunk bytes, the last one shorter if need be. With 4,096 bytes and a
// chunk of 1,000 that makes four pieces marked 3e8 and one of 96 bytes marked 60, since sizes are
// in hexadecimal. chunk must not be zero, or the loop never advances.
std::string Chunked(const std::string& body, size_t chunk, const std::string& extraHeaders = "") {
    std::string request = Head(extraHeaders + "Transfer-Encoding: chunked\r\n") + "\r\n";
    for (size_t at = 0; at < body.size(); at += chunk) {
        const std::string piece = body.substr(at, chunk);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        request += size + piece + "\r\n";
    }
    return request + "0\r\n\r\n";
}

// Gives the bytes after the first blank line as they came, neither unchunked nor unzipped; an
// answer without a blank line gives an empty string.
std::string BodyOf(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// status is matched as a prefix, while body and logLine must match in full.
struct FramingCase {
    const char* what;
    std::string request;
    const char* status;   // the answer's status line begins so
    const char* body;     // nullptr: not looked at (the answer may be compressed)
    const char* logLine;  // the one line the service writes
};

// Whatever a request holds or however its body comes, the service answers it whole, once, and
// logs only words of its own.
TEST(VerifyServiceFraming, AnswersEachRequestWithItsOwnWordsInTheLog) {
    // ReadUntilClosed needs the server to hang up, which a kept-alive HTTP/1.1 connection would
    // not do after the answer.
    const std::string Close = "Connection: close\r\n";
    // The size cases sit on both sides of the limit: 4,096 bytes pass and 4,097 are refused,
    // whether announced by length or found by adding up chunks. Where the request line itself is
    // broken, the log says OTHER, so an identity number or name sent there is not copied into it.
    const FramingCase cases[] = {
        {"chunked body of 4,096 bytes", Chunked(FormOfSize(4096), 1000, Close), "HTTP/1.1 200",
         "OK", "POST 200 OK"},
        {"chunked body of 4,097 bytes", Chunked(FormOfSize(4097), 1000, Close), "HTTP/1.1 413",
         "TOO_LARGE", "POST 413 TOO_LARGE"},
        {"chunked body of 8,192 bytes", Chunked(FormOfSize(8192), 4096, Close), "HTTP/1.1 413",
         "TOO_LARGE", "POST 413 TOO_LARGE"},
        {"4,097 bytes in chunks of one", Chunked(FormOfSize(4097), 1, Close), "HTTP/1.1 413",
         "TOO_LARGE", "POST 413 TOO_LARGE"},
        {"length of 4,097 bytes", Post(FormOfSize(4097), Close), "HTTP/1.1 413", "TOO_LARGE",
         "POST 413 TOO_LARGE"},
        {"length and chunks both", Chunked(FormBody(), 100, Close + "Content-Length: 10\r\n"),
         "HTTP/1.1 400", "BAD_REQUEST", "POST 400 BAD_REQUEST"},
        {"chunks with a trailer",
         [&] {
             std::string r = Chunked(FormBody(), 100, Close);
             // Chunked ends in "0", CRLF, CRLF. Cutting the last CRLF reopens the trailer section,
             // so the added header lands inside it and a new blank line ends the request.
             return r.substr(0, r.size() - 2) + "X-Sum: 1\r\n\r\n";
         }(),
         "HTTP/1.1 400", "BAD_REQUEST", "POST 400 BAD_REQUEST"},
        {"bare line feed inside a header",
         Post(FormBody(), Close + "X-A: 1\nContent-Length: 0\r\n"), "HTTP/1.1 400", "BAD_REQUEST",
         "POST 400 BAD_REQUEST"},
        {"malformed range", Post(FormBody(), Close + "Range: pages=1\r\n"), "HTTP/1.1 416",
         "BAD_RANGE", "POST 416 BAD_RANGE"},
        {"identity number as the request line", AdultId + "\r\n\r\n", "HTTP/1.1 400", "BAD_REQUEST",
         "OTHER 400 BAD_REQUEST"},
        {"name as the method", "测试玩家 /verification HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400",
         "BAD_REQUEST", "OTHER 400 BAD_REQUEST"},
        {"form in the address, empty body", Post("", Close, "/verification?" + FormBody()),
         "HTTP/1.1 400", "BAD_REQUEST", "POST 400 BAD_REQUEST"},
        {"a thousand ranges",
         Post(
             FormBody(), Close + "Range: bytes=0-0" +
                             [] {
                                 std::string more;
                                 // Starts at 1 because the header already holds the first range.
                                 for (int i = 1; i < 1000; ++i) more += ",0-0";
                                 return more;
                             }() +
                             "\r\n"),
         "HTTP/1.1 200", "OK", "POST 200 OK"},
        {"compressed answer", Post(FormBody(), Close + "Accept-Encoding: gzip, deflate\r\n"),
         "HTTP/1.1 200", nullptr, "POST 200 OK"},
    };
    // One process serves all the cases, so a request that upset it would also show in those that
    // follow.
    ServiceProcess service({"--today", ServiceDate, "--rate", "0"});
    ASSERT_GT(service.Port(), 0);
    for (const auto& c : cases) {
        RawClient client(service.Port());
        ASSERT_TRUE(client.Connected()) << c.what;
        client.Send(c.request);
        const std::string answer = client.ReadUntilClosed();
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.what << ": " << answer.substr(0, 200);
        if (c.body) {
            EXPECT_EQ(BodyOf(answer), c.body) << c.what;
        }
        // Exactly one such header is wanted: browsers refuse an answer without it to a page of
        // another origin, and also one that repeats it.
        const auto origin = answer.find("Access-Control-Allow-Origin: *\r\n");
        EXPECT_NE(origin, std::string::npos) << c.what;
        EXPECT_EQ(answer.find("Access-Control-Allow-Origin", origin + 1), std::string::npos)
            << c.what;
        // Reading one line per case keeps log and cases in step; a surplus line would turn up as a
        // mismatch in the next case.
        EXPECT_EQ(service.ReadLine(10s), c.logLine) << c.what;
    }
    // One line per request: the next line is the next request's.
    RawClient last(service.Port());
    last.Send(Post(FormBody(), Close));
    EXPECT_EQ(BodyOf(last.ReadUntilClosed()), "OK");
    EXPECT_EQ(service.ReadLine(10s), "POST 200 OK");
}

TEST(VerifyServiceFraming, AnswersRequestsSentBackToBackOnOneConnection) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "0"});
    ASSERT_GT(service.Port(), 0);
    RawClient client(service.Port());
    // Only the last request asks for a close, so the first two must leave the connection open. A
    // body read too short or too long would make the next request start at the wrong byte.
    client.Send(Post(FormBody()) + Chunked(FormBody(), 7) +
                Post(FormBody(), "Connection: close\r\n"));
    const std::string answers = client.ReadUntilClosed();
    size_t count = 0;
    for (auto at = answers.find("HTTP/1.1 200 OK"); at != std::string::npos;
         at = answers.find("HTTP/1.1 200 OK", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 3u) << answers;
}

// Slow clients (each sends a byte now and then) once held every worker, and no player was
// answered while they dripped.
TEST(VerifyServiceUnderSlowClients, AnswersAPlayerWhileTwoHundredConnectionsDrip) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "0"});
    ASSERT_GT(service.Port(), 0);
    std::vector<std::unique_ptr<RawClient>> slow;
    // Sixteen from one address, past its share, and two hundred from as many addresses.
    for (int i = 0; i < 16; ++i)
        slow.push_back(std::make_unique<RawClient>(service.Port(), "127.0.0.2"));
    for (int i = 1; i <= 200; ++i) {
        slow.push_back(std::make_unique<RawClient>(service.Port(), "127.0.1." + std::to_string(i)));
    }
    // Has no blank line, and repeating it from the start doesn't form one, so these requests never
    // become whole however long they drip.
    const std::string head = Head("");
    size_t dripped = 0;
    const auto drip = [&] {
        for (auto& c : slow) c->Send(head.substr(dripped % head.size(), 1));
        ++dripped;
    };
    // Gives every slow connection an unfinished request before the player asks.
    drip();

    WebResponse answer;
    bool delivered = false;
    WebRequestOptions options;
    options.timeLimitSeconds = 20;
    WebRequest::PostForm(service.Url(), Form("张三", AdultId), options, [&](const WebResponse& r) {
        answer = r;
        delivered = true;
    });
    // Dripping goes on while the player waits. At up to 50 ms a turn, 1,000 turns allow about 50
    // s, well past the request's own 20 s limit, so a timeout can still be delivered and reported
    // as an error.
    for (int turn = 0; turn < 1000 && !delivered; ++turn) {
        drip();
        WebRequest::WaitForCompleted(50ms);
        WebRequest::PollCompleted();
    }
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(answer.Succeeded()) << answer.error;
    EXPECT_EQ(answer.text, "OK");
}

TEST(VerifyServiceUnderSlowClients, ClosesARequestThatIsNotWholeByItsDeadline) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "0", "--request-seconds", "1"});
    ASSERT_GT(service.Port(), 0);
    RawClient slow(service.Port(), "127.0.0.2");
    slow.Send("POST /verification HTTP/1.1\r\n");
    // Dripping on buys no time: the deadline is the whole request's.
    bool closed = false;
    // A byte every turn would keep resetting an idle timer, so only a limit on the whole request
    // can close this one. The loop allows about 30 s for a deadline of one.
    for (int turn = 0; turn < 300 && !closed; ++turn) {
        slow.Send("X");
        closed = slow.ClosedBy(100ms);
    }
    EXPECT_TRUE(closed) << "the slow connection is still open";
    EXPECT_EQ(PostAndWait(service.Url(), Form("张三", AdultId)).text, "OK");
}

TEST(VerifyServiceUnderSlowClients, OneAddressHoldsOnlyItsShareOfConnections) {
    ServiceProcess service(
        {"--today", ServiceDate, "--rate", "0", "--connections-per-address", "2"});
    ASSERT_GT(service.Port(), 0);
    const std::string request = Post(FormBody(), "Connection: close\r\n");
    RawClient first(service.Port(), "127.0.0.3");
    RawClient second(service.Port(), "127.0.0.3");
    // Four bytes, just "POST", keep both requests unfinished and the address's two places taken.
    first.Send(request.substr(0, 4));
    second.Send(request.substr(0, 4));
    RawClient third(service.Port(), "127.0.0.3");
    EXPECT_TRUE(third.ClosedBy(30s)) << "a third connection of the same address is turned away";

    // The two within the share are served, and a finished one frees its place.
    first.Send(request.substr(4));
    // Waiting for the close comes before opening the fourth connection, which would otherwise be a
    // third at the same time. The second still holds its place and is finished last, to show that
    // it was not dropped meanwhile.
    EXPECT_EQ(BodyOf(first.ReadUntilClosed()), "OK");
    RawClient fourth(service.Port(), "127.0.0.3");
    fourth.Send(request);
    EXPECT_EQ(BodyOf(fourth.ReadUntilClosed()), "OK");
    second.Send(request.substr(4));
    EXPECT_EQ(BodyOf(second.ReadUntilClosed()), "OK");
}

TEST(VerifyServiceUnderSlowClients, TheOldestUnfinishedConnectionMakesRoomForANewOne) {
    ServiceProcess service({"--today", ServiceDate, "--rate", "0", "--max-connections", "3"});
    ASSERT_GT(service.Port(), 0);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 1; i <= 3; ++i) {
        // Separate addresses keep the per-address share out of it, so the total of three is the
        // limit that gets reached.
        held.push_back(std::make_unique<RawClient>(service.Port(), "127.0.2." + std::to_string(i)));
        held.back()->Send("P");
    }
    // This is the fourth connection: it can be served only if one of the held ones gives way.
    EXPECT_EQ(PostAndWait(service.Url(), Form("张三", AdultId)).text, "OK");
    EXPECT_TRUE(held.front()->ClosedBy(30s)) << "the oldest gave up its place";
}

}  // namespace
}  // namespace com::ostrune::fennicrest
