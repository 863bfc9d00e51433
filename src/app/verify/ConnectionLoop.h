#pragma once
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/verify/RequestFramer.h"

namespace com::ostrune::fennicrest {

struct ConnectionLimits {
    std::chrono::milliseconds request{
        10000};                              // a whole request, from the connection or last answer
    std::chrono::milliseconds idle{5000};    // between requests on a kept connection
    std::chrono::milliseconds write{10000};  // for the client to take an answer
    std::chrono::milliseconds linger{2000};  // reading what is left after a refusal
    int perAddress = 8;
    int total = 512;
    int requestsPerConnection = 100;
    size_t maxHeaderBytes = 8192;
    size_t maxBodyBytes = 4096;
    int workers = 4;
};

// One whole request as it came, handed to a worker.
struct Exchange {
    std::string request;
    std::string peerAddress, localAddress;
    int peerPort = 0, localPort = 0;
    bool lastOnConnection = false;
};
struct Reply {
    std::string bytes;
    bool close = false;
};

// Accepts and reads connections on one thread without blocking, each request within its
// deadline; only whole requests go to the workers, so slow clients hold no worker. Connections
// are capped per address and in all (the oldest unfinished one makes room for a new one).
class ConnectionLoop {
  public:
    using Answerer = std::function<Reply(const Exchange&)>;  // on a worker
    // The loop's own answer to a request it refuses unread (status 400, 413 or 431).
    using Refuser = std::function<std::string(int status, const char* method)>;

    ConnectionLoop(ConnectionLimits limits, Answerer answer, Refuser refuse, SSL_CTX* tls);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Port 0: any free one. The port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop.
    bool Run();
    void Stop();

    using Clock = std::chrono::steady_clock;
    struct Connection;

  private:
    struct Done {
        int fd;
        uint64_t id;
        Reply reply;
    };

    void AcceptAll();
    void Admit(int fd, const sockaddr_storage& addr);
    void ProcessEvent(Connection& c, uint32_t events);
    void ProcessHandshake(Connection& c);
    void ProcessRead(Connection& c);
    void ProcessPending(Connection& c);
    void ProcessWrite(Connection& c);
    void ProcessLinger(Connection& c);
    void ProcessDone();
    void SweepDeadlines();
    void StartWriting(Connection& c, std::string bytes, bool closeAfter);
    void StartLinger(Connection& c);
    void WaitForRequest(Connection& c);
    void Watch(Connection& c, uint32_t events);
    void Close(Connection& c);
    void Uncount(Connection& c);
    bool EvictOldestUnfinished();
    void Work();

    ConnectionLimits _limits;
    Answerer _answer;
    Refuser _refuse;
    SSL_CTX* _tls;
    int _listener = -1, _epoll = -1, _wake = -1;
    std::atomic<bool> _running = false;
    uint64_t _nextId = 1;
    std::map<int, std::unique_ptr<Connection>> _connections;
    std::vector<std::unique_ptr<Connection>> _graveyard;  // closed this turn of the loop
    std::map<std::string, int> _perAddress;
    Clock::time_point _nextSweep{};

    std::mutex _mutex;
    std::condition_variable _work;
    std::deque<std::pair<std::pair<int, uint64_t>, Exchange>> _queue;
    std::vector<Done> _done;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace com::ostrune::fennicrest
