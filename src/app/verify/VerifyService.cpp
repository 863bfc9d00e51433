#include "app/verify/VerifyService.h"

#include <httplib.h>
#include <sys/socket.h>

#include <ctime>
#include <iostream>

namespace com::ostrune::fennicrest {

namespace {

const char* WordForStatus(int status) {
    switch (status) {
        case 400:
            return "BAD_REQUEST";
        case 404:
            return "NOT_FOUND";
        case 405:
            return "NOT_ALLOWED";
        case 413:
            return "TOO_LARGE";
        case 429:
            return "TOO_MANY_REQUESTS";
        default:
            return "ERROR";
    }
}

}  // namespace

bool RateLimiter::Admit(const std::string& address, Clock::time_point now) {
    if (_perMinute <= 0) return true;
    const auto window = std::chrono::minutes(1);
    std::lock_guard lock(_mutex);
    // Forget quiet addresses now and then, so the map stays small.
    if (now - _lastSweep > window) {
        for (auto it = _recent.begin(); it != _recent.end();) {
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

VerifyService::VerifyService(VerifyOptions options)
    : _options(std::move(options)), _limiter(_options.ratePerMinute) {}

VerifyService::~VerifyService() = default;

CalendarDate VerifyService::Today() const {
    if (_options.today) return *_options.today;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void VerifyService::AllowPages(httplib::Response& res) const {
    // Once: an error answer passes here again, and a browser refuses an answer that names the
    // allowed origin twice (a refusal then reached the page as a failed request).
    if (res.has_header("Access-Control-Allow-Origin")) return;
    res.set_header("Access-Control-Allow-Origin", _options.allowOrigin);
    if (_options.allowOrigin != "*") res.set_header("Vary", "Origin");
}

void VerifyService::Route() {
    auto& server = *_server;
    server.set_payload_max_length(_options.maxBodyBytes);
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        AllowPages(res);
        if (_limiter.Admit(req.remote_addr, RateLimiter::Clock::now())) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        res.status = 429;
        res.set_content(WordForStatus(429), "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Post("/verification", [this](const httplib::Request& req, httplib::Response& res) {
        const auto answer = [&](int status, const char* word) {
            res.status = status;
            res.set_content(word, "text/plain");
        };
        if (!req.has_param("name") || !req.has_param("idCard") || !req.has_param("game")) {
            return answer(400, WordForStatus(400));
        }
        if (!_options.games.contains(req.get_param_value("game"))) {
            return answer(200, "UNKNOWN_GAME");
        }
        const auto verdict = IdentityRules::Verify(req.get_param_value("name"),
                                                   req.get_param_value("idCard"), Today());
        answer(200, IdentityRules::AnswerWord(verdict));
    });
    // The browser's question before a post it does not send as a plain form.
    server.Options("/verification", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request&, httplib::Response& res) {
            AllowPages(res);
            if (res.body.empty()) res.set_content(WordForStatus(res.status), "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }));
    // Method, status and answer word only: the form holds a name and an identity number.
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard lock(_logMutex);
        std::cout << req.method << ' ' << res.status << ' ' << res.body << std::endl;
    });
}

bool VerifyService::Bind() {
    if (!_options.certFile.empty() || !_options.keyFile.empty()) {
        if (_options.certFile.empty() || _options.keyFile.empty()) {
            std::cerr << "TLS needs both --cert and --key\n";
            return false;
        }
        auto tls = std::make_unique<httplib::SSLServer>(_options.certFile.c_str(),
                                                        _options.keyFile.c_str());
        if (!tls->is_valid()) {
            std::cerr << "Could not load the certificate or key\n";
            return false;
        }
        _server = std::move(tls);
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    Route();
    // The library's default also sets SO_REUSEPORT, with which a second service started on the
    // same port binds as well and the system deals the players' requests out between the two.
    _server->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    if (_options.port == 0) {
        _port = _server->bind_to_any_port(_options.bind);
    } else if (_server->bind_to_port(_options.bind, _options.port)) {
        _port = _options.port;
    }
    if (_port <= 0) {
        std::cerr << "Could not listen on " << _options.bind << ':' << _options.port
                  << " (is the address this machine's, and is no other service on that port?)\n";
        return false;
    }
    return true;
}

bool VerifyService::Listen() {
    return _server->listen_after_bind();
}

}  // namespace com::ostrune::fennicrest
