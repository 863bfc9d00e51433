/*
 * Answers identity-verification form posts with a single plain-text word. The connection loop
 * reads a whole request and hands it to Dispatcher, which runs httplib's parser and routing over
 * an in-memory stream and returns the bytes to send; a request the loop turns down itself gets its
 * bytes from Refusal. The handlers set up in Route leave their word in a thread-local, where the
 * logger finds it. Bind creates the dispatcher and the loop, so it has to succeed before Listen.
 */
#include "app/verify/VerifyService.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iostream>
#include <thread>

namespace com::ostrune::fennicrest {

namespace {

// 413 and 431 share one word, and a status with no case of its own, such as 500, becomes ERROR.
const char* WordForStatus(int status) {
    switch (status) {
        case 400:
            return "BAD_REQUEST";
        case 404:
            return "NOT_FOUND";
        case 405:
            return "NOT_ALLOWED";
        case 413:
        case 431:
            return "TOO_LARGE";
        case 416:
            return "BAD_RANGE";
        case 429:
            return "TOO_MANY_REQUESTS";
        default:
            return "ERROR";
    }
}

// Used for the status line in Refusal. Any status but 400 and 413 gets the 431 phrase, so a new
// status passed to Refusal needs its own case here.
const char* ReasonFor(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 413:
            return "Payload Too Large";
        default:
            return "Request Header Fields Too Large";
    }
}

// The word this exchange answers with, kept apart from the body: the library may compress the
// body before the log line is written.
thread_local const char* chosenWord = nullptr;

// The word is kept as a pointer, not a copy, so it must stay valid until the log line is written;
// a string literal does.
void SetAnswer(httplib::Response& res, int status, const char* word) {
    res.status = status;
    res.set_content(word, "text/plain");
    chosenWord = word;
}

// One whole request, read by the connection loop, as the library's stream.
class ExchangeStream : public httplib::Stream {
  public:
    explicit ExchangeStream(const Exchange& exchange) : _exchange(exchange) {}
    bool is_readable() const override { return _read < _exchange.request.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // Copies no more than what is left. At the end of the request n is 0, which tells the
        // library that the stream is over.
        const size_t n = std::min(size, _exchange.request.size() - _read);
        std::memcpy(ptr, _exchange.request.data() + _read, n);
        _read += n;
        return static_cast<ssize_t>(n);
    }
    using httplib::Stream::write;
    ssize_t write(const char* ptr, size_t size) override {
        // Takes the whole piece at once, so the library never sees a short write. The reply
        // gathers here until Answer moves it out.
        written.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = _exchange.peerAddress;
        port = _exchange.peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = _exchange.localAddress;
        port = _exchange.localPort;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string written;

  private:
    // A reference, so the exchange has to outlive the stream, as it does inside Answer.
    const Exchange& _exchange;
    size_t _read = 0;
};

}  // namespace

// The library's routing and answers, given one whole request at a time.
class VerifyService::Dispatcher : public httplib::Server {
  public:
    Reply Answer(const Exchange& exchange) {
        ExchangeStream stream(exchange);
        // The word outlives the call on its thread. Without this, a request that fails before a
        // handler sets a word would be logged with the word of an earlier one.
        chosenWord = nullptr;
        bool closed = false;
        const bool ok =
            process_request(stream, exchange.lastOnConnection, closed, [](httplib::Request& req) {
                // One word answers whole or not at all: no ranges.
                req.ranges.clear();
                // The loop said "100 Continue" and read the body.
                req.headers.erase("Expect");
            });
        // The second value is true when the library could not process the request, when it asked
        // for the close, or when the loop had marked this exchange as the connection's last.
        return {std::move(stream.written), !ok || closed || exchange.lastOnConnection};
    }
};

// A sliding window: each address keeps the times of its admitted requests, oldest first. With a
// limit of 30 the 31st request within a minute is refused, and a place comes free once the oldest
// time is 60 seconds old. Refused requests are not recorded, so they do not lengthen the wait.
bool RateLimiter::Admit(const std::string& address, Clock::time_point now) {
    if (_perMinute <= 0) return true;
    const auto window = std::chrono::minutes(1);
    std::lock_guard lock(_mutex);
    // Forget quiet addresses now and then, so the map stays small.
    if (now - _lastSweep > window) {
        for (auto it = _recent.begin(); it != _recent.end();) {
            // The last time is the newest, so once it has left the window the whole entry has.
            if (it->second.empty() || now - it->second.back() >= window) {
                it = _recent.erase(it);
            } else {
                ++it;
            }
        }
        _lastSweep = now;
    }
    auto& times = _recent[address];
    while (!times.empty() && now - times.front() >= window) times.pop_front();
    if (static_cast<int>(times.size()) >= _perMinute) return false;
    times.push_back(now);
    return true;
}

// The limiter reads _options after the move into it, which works because _options is declared
// before _limiter.
VerifyService::VerifyService(VerifyOptions options)
    : _options(std::move(options)), _limiter(_options.ratePerMinute) {}

VerifyService::~VerifyService() {
    // The loop goes first: its callbacks use the dispatcher and this object, and it was given the
    // TLS context freed below.
    _loop.reset();
    if (_tls) SSL_CTX_free(_tls);
}

CalendarDate VerifyService::Today() const {
    if (_options.today) return *_options.today;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 is January 2000.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void VerifyService::AllowPages(httplib::Response& res) const {
    // Once: an error answer passes here again, and a browser refuses an answer that names the
    // allowed origin twice (a refusal then reached the page as a failed request).
    if (res.has_header("Access-Control-Allow-Origin")) return;
    res.set_header("Access-Control-Allow-Origin", _options.allowOrigin);
    // An answer that names one origin must not be served from a cache to pages of another; with
    // "*" it is the same for all.
    if (_options.allowOrigin != "*") res.set_header("Vary", "Origin");
}

// Method, status and answer word only, each chosen by the service: the form holds a name and an
// identity number, and a request line may hold anything.
void VerifyService::Log(const char* method, int status, const char* word) {
    // Keeps lines written from different threads from mixing.
    std::lock_guard lock(_logMutex);
    std::cout << method << ' ' << status << ' ' << word << std::endl;
}

// These answers bypass the dispatcher and its handlers, so the logging and the cross-origin
// headers are repeated here by hand.
std::string VerifyService::Refusal(int status, const char* method) {
    const char* word = WordForStatus(status);
    Log(method, status, word);
    std::string answer = "HTTP/1.1 " + std::to_string(status) + ' ' + ReasonFor(status) + "\r\n";
    answer += "Access-Control-Allow-Origin: " + _options.allowOrigin + "\r\n";
    if (_options.allowOrigin != "*") answer += "Vary: Origin\r\n";
    answer += "Connection: close\r\nContent-Type: text/plain\r\nContent-Length: " +
              std::to_string(std::strlen(word)) + "\r\n\r\n" + word;
    return answer;
}

// A request passes the pre-routing handler, then its route, then the error handler if the status
// is 400 or more, and last the logger.
void VerifyService::Route() {
    auto& server = *_dispatcher;
    server.set_payload_max_length(_options.maxBodyBytes);
    // The library takes seconds here, hence the division. It does not drive the connection itself;
    // these two numbers go into the Keep-Alive header it writes, so they should agree with the
    // loop's limits.
    server.set_keep_alive_timeout(ConnectionLimits{}.idle.count() / 1000);
    server.set_keep_alive_max_count(ConnectionLimits{}.requestsPerConnection);
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        AllowPages(res);
        // Preflight OPTIONS requests are counted too, so one post from a page can use up two
        // places.
        if (_limiter.Admit(req.remote_addr, RateLimiter::Clock::now())) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        SetAnswer(res, 429, WordForStatus(429));
        return httplib::Server::HandlerResponse::Handled;
    });
    // The library puts query and body fields into the same parameters, so has_param alone cannot
    // tell where a name came from; the search for '?' does.
    server.Post("/verification", [this](const httplib::Request& req, httplib::Response& res) {
        // Proxies log addresses: the identity travels in the body alone.
        if (req.target.find('?') != std::string::npos || !req.has_param("name") ||
            !req.has_param("idCard") || !req.has_param("game")) {
            return SetAnswer(res, 400, WordForStatus(400));
        }
        // An unknown game is settled before the identity rules run. It goes out with status 200
        // like the verdicts: the form was complete, and the word tells the outcome.
        if (!_options.games.contains(req.get_param_value("game"))) {
            return SetAnswer(res, 200, "UNKNOWN_GAME");
        }
        const auto verdict = IdentityRules::Verify(req.get_param_value("name"),
                                                   req.get_param_value("idCard"), Today());
        SetAnswer(res, 200, IdentityRules::AnswerWord(verdict));
    });
    // The browser's question before a post it does not send as a plain form.
    server.Options("/verification", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
        // There is no body to name in the log. Left null, the word would be logged as ERROR, since
        // WordForStatus has no case for 204.
        chosenWord = "-";
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request&, httplib::Response& res) {
            AllowPages(res);
            // Errors raised by the library, such as 404 for an unknown path, arrive without a body
            // and get their word here; an answer set by a handler stays.
            if (res.body.empty()) SetAnswer(res, res.status, WordForStatus(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        Log(LoggedMethod(req.method), res.status,
            chosenWord ? chosenWord : WordForStatus(res.status));
    });
}

bool VerifyService::Bind() {
    // One file without the other is refused, so a half-given pair does not end up serving plain
    // HTTP.
    if (!_options.certFile.empty() || !_options.keyFile.empty()) {
        if (_options.certFile.empty() || _options.keyFile.empty()) {
            std::cerr << "TLS needs both --cert and --key\n";
            return false;
        }
        _tls = SSL_CTX_new(TLS_server_method());
        // The last check confirms that the key belongs to the certificate, so both must be loaded
        // before it. On failure _tls stays set and the destructor frees it.
        if (!_tls || SSL_CTX_set_min_proto_version(_tls, TLS1_2_VERSION) != 1 ||
            SSL_CTX_use_certificate_chain_file(_tls, _options.certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(_tls, _options.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(_tls) != 1) {
            std::cerr << "Could not load the certificate or key\n";
            return false;
        }
        // Lets a write finish in part and be retried from another address, as when the unsent rest
        // sits in a buffer that has moved.
        SSL_CTX_set_mode(_tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    }
    _dispatcher = std::make_unique<Dispatcher>();
    Route();
    ConnectionLimits limits;
    limits.request = std::chrono::seconds(_options.requestSeconds);
    limits.perAddress = _options.connectionsPerAddress;
    limits.total = _options.maxConnections;
    limits.maxBodyBytes = _options.maxBodyBytes;
    // hardware_concurrency may return 0 when the number is unknown; that becomes 2 workers, and 16
    // cores give 4.
    limits.workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
    _loop = std::make_unique<ConnectionLoop>(
        limits, [this](const Exchange& e) { return _dispatcher->Answer(e); },
        [this](int status, const char* method) { return Refusal(status, method); }, _tls);
    // With port 0 the system picks one, so the port to announce is the loop's result, not the
    // option.
    _port = _loop->Bind(_options.bind, _options.port);
    if (_port <= 0) {
        std::cerr << "Could not listen on " << _options.bind << ':' << _options.port
                  << " (is the address this machine's, and is no other service on that port?)\n";
        return false;
    }
    return true;
}

// Before Bind there is no loop to run.
bool VerifyService::Listen() {
    return _loop->Run();
}

}  // namespace com::ostrune::fennicrest
