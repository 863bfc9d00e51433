#pragma once
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace com::ostrune::fennicrest {

// A loopback server that answers every form post with one fixed status and body: what a broken
// or impersonated verification service might send. With a certificate and key it speaks TLS.
class FixedAnswerServer {
  public:
    FixedAnswerServer(int status, std::string body, const std::filesystem::path& cert = {},
                      const std::filesystem::path& key = {}) {
        if (cert.empty()) {
            _server = std::make_unique<httplib::Server>();
        } else {
            _server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
            _scheme = "https";
        }
        _server->Post(".*", [status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            if (status / 100 == 3) res.set_header("Location", "/elsewhere");
            res.set_content(body, "text/plain");
        });
        // Bound before the thread starts: a connection made now waits in the backlog.
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port > 0) _thread = std::thread([this] { _server->listen_after_bind(); });
    }
    ~FixedAnswerServer() {
        _server->stop();
        if (_thread.joinable()) _thread.join();
    }
    int Port() const { return _port; }
    std::string Url() const {
        return _scheme + "://127.0.0.1:" + std::to_string(_port) + "/verification";
    }

  private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::string _scheme = "http";
};

// A self-signed certificate for 127.0.0.1 in `dir` (cert.pem, key.pem), made by the openssl
// tool; false when it could not be made.
inline bool MakeLoopbackCertificate(const std::filesystem::path& dir) {
    const std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1 -keyout " +
        (dir / "key.pem").string() + " -out " + (dir / "cert.pem").string() + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace com::ostrune::fennicrest
