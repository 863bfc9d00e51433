#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/ToolPaths.h"
#include "services/WebRequest.h"

namespace com::ostrune::fennicrest {

using namespace std::chrono_literals;

// fennicrest-verify on a free loopback port (or the one given); its standard output is kept for
// reading.
class ServiceProcess {
  public:
    explicit ServiceProcess(std::vector<std::string> args, int port = 0) {
        // Everything the child needs is built before the fork: only exec follows it.
        std::vector<std::string> all = {testing::VerifyPath(), "--port", std::to_string(port)};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        _out = out[0];
        // "listening on http://127.0.0.1:PORT/verification"
        std::string first = ReadLine(10s);
        auto colon = first.rfind(':');
        if (colon != std::string::npos) _port = std::atoi(first.c_str() + colon + 1);
        _scheme = first.find("https://") != std::string::npos ? "https" : "http";
    }
    ~ServiceProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0) ::close(_out);
    }
    int Port() const { return _port; }
    std::string Url() const {
        return _scheme + "://127.0.0.1:" + std::to_string(_port) + "/verification";
    }
    // One line of the service's output, or empty when none comes within `limit`.
    std::string ReadLine(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            if (auto end = _buffer.find('\n'); end != std::string::npos) {
                std::string line = _buffer.substr(0, end);
                _buffer.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd fd{_out, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[512];
            ssize_t n = ::read(_out, chunk, sizeof chunk);
            if (n <= 0) return {};
            _buffer.append(chunk, static_cast<size_t>(n));
        }
    }

  private:
    pid_t _pid = -1;
    int _out = -1;
    int _port = 0;
    std::string _scheme = "http";
    std::string _buffer;
};

// A loopback socket that accepts connections (the kernel completes them) and never answers.
class SilentServer {
  public:
    SilentServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the kernel for a free one; getsockname reads back the number it
        // chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_fd, 4);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(_fd); }
    int Port() const { return _port; }

  private:
    int _fd = -1;
    int _port = 0;
};

// A raw client of the service on loopback, from a source address of its choosing (the whole of
// 127.0.0.0/8 is this machine's), so each stands for another player or another attacker.
class RawClient {
  public:
    RawClient(int port, const std::string& from = "127.0.0.1") {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        _connected = ::bind(_fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
                     ::connect(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() { ::close(_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    bool Connected() const { return _connected; }
    // False once the service has closed the connection.
    bool Send(const std::string& bytes) {
        return ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Everything the service sends until it closes the connection, or what came by `limit`.
    std::string ReadUntilClosed(std::chrono::milliseconds limit = 10s) {
        std::string answer;
        ReadWhile(limit, [&](const char* data, size_t n) {
            answer.append(data, n);
            return true;
        });
        return answer;
    }
    // Reads until `count` answers to a request have come whole (each ends with `last`).
    std::string ReadAnswers(int count, const std::string& last, std::chrono::milliseconds limit) {
        std::string answer;
        ReadWhile(limit, [&](const char* data, size_t n) {
            answer.append(data, n);
            int seen = 0;
            for (size_t at = answer.find(last); at != std::string::npos;
                 at = answer.find(last, at + 1)) {
                ++seen;
            }
            return seen < count;
        });
        return answer;
    }
    // True when the service closes the connection (with or without an answer) by `limit`.
    bool ClosedBy(std::chrono::milliseconds limit) {
        return ReadWhile(limit, [](const char*, size_t) { return true; });
    }

  private:
    // Reads until the peer closes (true) or `more` says stop or `limit` passes (false).
    template <class More>
    bool ReadWhile(std::chrono::milliseconds limit, More more) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        char chunk[4096];
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            const ssize_t n = ::read(_fd, chunk, sizeof chunk);
            if (n <= 0) return true;
            if (!more(chunk, static_cast<size_t>(n))) return false;
        }
    }

    int _fd = -1;
    bool _connected = false;
};

inline FormFields Form(const std::string& name, const std::string& idCard,
                       const std::string& game = "fenni") {
    return {{"name", name}, {"idCard", idCard}, {"game", game}};
}

// Posts and polls as the frame loop does, until the answer is delivered (bounded).
inline WebResponse PostAndWait(const std::string& url, FormFields fields,
                               WebRequestOptions options = {}) {
    WebResponse answer;
    bool delivered = false;
    std::thread::id deliveredOn;
    WebRequest::PostForm(url, std::move(fields), options, [&](const WebResponse& r) {
        answer = r;
        delivered = true;
        deliveredOn = std::this_thread::get_id();
    });
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(static_cast<int>(options.timeLimitSeconds * 1000) + 5000);
    while (!delivered && std::chrono::steady_clock::now() < deadline) {
        WebRequest::WaitForCompleted(50ms);
        WebRequest::PollCompleted();
    }
    EXPECT_TRUE(delivered) << "no answer was delivered";
    EXPECT_EQ(deliveredOn, std::this_thread::get_id()) << "answers arrive on the polling thread";
    return answer;
}

// A loopback port nobody listens on: bound, then released.
inline int ClosedPort() {
    // The number is copied out before the destructor closes the socket.
    SilentServer taken;
    return taken.Port();
}

}  // namespace com::ostrune::fennicrest
