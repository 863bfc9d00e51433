#pragma once
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "app/verify/ConnectionLoop.h"
#include "services/IdentityRules.h"

namespace httplib {
struct Response;
}  // namespace httplib

namespace com::ostrune::fennicrest {

struct VerifyOptions {
    std::string bind = "127.0.0.1";
    int port = 9280;                // 0: any free port
    std::string certFile, keyFile;  // both set: TLS
    std::set<std::string> games;
    int ratePerMinute = 30;             // per remote address; 0: no limit
    std::optional<CalendarDate> today;  // empty: the local date of each request
    size_t maxBodyBytes = 4096;
    int requestSeconds = 10;  // for a whole request to arrive
    int connectionsPerAddress = 8;
    int maxConnections = 512;  // the oldest unfinished one makes room for a new one
    // Pages of this origin may post and read the answers (the browser build); "*": any page.
    // The form carries no cookies or credentials, so no origin is trusted with more.
    std::string allowOrigin = "*";
};

// Counts the requests of each address over the last minute.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    explicit RateLimiter(int perMinute) : _perMinute(perMinute) {}
    // Records a request from `address` at `now`; false when it is one too many.
    bool Admit(const std::string& address, Clock::time_point now);

  private:
    int _perMinute;
    std::mutex _mutex;
    std::map<std::string, std::deque<Clock::time_point>> _recent;
    Clock::time_point _lastSweep{};
};

// POST /verification with the form fields "name", "idCard" and "game", answered with one word.
class VerifyService {
  public:
    explicit VerifyService(VerifyOptions options);
    ~VerifyService();
    // False (with the reason on standard error) when TLS files are unusable or the bind fails.
    bool Bind();
    int Port() const { return _port; }
    // Serves until the process ends.
    bool Listen();

  private:
    class Dispatcher;
    void Route();
    void AllowPages(httplib::Response& res) const;
    std::string Refusal(int status, const char* method);
    void Log(const char* method, int status, const char* word);
    CalendarDate Today() const;

    VerifyOptions _options;
    std::unique_ptr<Dispatcher> _dispatcher;
    std::unique_ptr<ConnectionLoop> _loop;
    SSL_CTX* _tls = nullptr;
    RateLimiter _limiter;
    std::mutex _logMutex;
    int _port = -1;
};

}  // namespace com::ostrune::fennicrest
