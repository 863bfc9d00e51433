/*
 * Serves many client connections from one epoll thread while worker threads compute the answers. A
 * connection goes through an optional TLS handshake, reads until the framer finds a whole request,
 * waits while a worker has it, writes the reply, and then reads again or lingers before it closes.
 * The loop thread alone touches the sockets and the connection map while it runs; _queue, _done
 * and _stopping are shared under _mutex, and an eventfd wakes the loop when a reply is ready. Bind
 * must succeed before Run.
 */
#include "app/verify/ConnectionLoop.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace com::ostrune::fennicrest {

namespace {

// Also the longest wait in epoll_wait, so an idle loop notices a passed deadline or a call of Stop
// after roughly 100 ms at the latest.
constexpr std::chrono::milliseconds SweepEvery{100};
constexpr size_t ReadChunk = 16384;

// Blocked means try again once the socket is ready, Eof is the peer's orderly end, and Failed
// leaves nothing to do but close.
enum class Io { Data, Blocked, Eof, Failed };

// For other address families the text is empty and port keeps the value the caller gave it.
std::string AddressText(const sockaddr_storage& addr, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(addr);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(addr);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

}  // namespace

// The state of one client. Workers never see it: they get a copy of the request and addresses in
// an Exchange.
struct ConnectionLoop::Connection {
    // While a connection is Working, no events are watched for it and no deadline applies to it.
    enum class Phase { Handshake, Reading, Working, Writing, Lingering, Closed };
    Connection(size_t maxHeaderBytes, size_t maxBodyBytes) : framer(maxHeaderBytes, maxBodyBytes) {}
    // Frees the TLS state but not the descriptor, which Close or the loop's destructor closes.
    ~Connection() {
        if (ssl) SSL_free(ssl);
    }

    int fd = -1;
    // The system reuses descriptor numbers, so the fd alone could match a late reply to a newer
    // connection; the id tells them apart.
    uint64_t id = 0;
    SSL* ssl = nullptr;
    std::string peer, local;
    int peerPort = 0, localPort = 0;
    Phase phase = Phase::Reading;
    // in may hold more than one request when the client sends ahead; out holds the reply being
    // written, of which the first sent bytes are gone.
    std::string in, out;
    size_t sent = 0;
    RequestFramer framer;
    bool continueSent = false;
    bool closeAfterWrite = false;
    bool peerDone = false;     // the client sent its end of the stream
    bool tlsWantsOut = false;  // the TLS layer waits for the socket to take bytes
    bool counted = true;       // holds one of its address's places
    int served = 0;
    // since is the time of the accept or of the last finished answer. Deadlines for the next
    // request are counted from it, and eviction compares it.
    Clock::time_point since, deadline;
    // The mask last given to epoll; 0 means the descriptor is not registered there.
    uint32_t watching = 0;
};

namespace {

using Connection = ConnectionLoop::Connection;

// got is set only when the result is Data.
Io Receive(Connection& c, char* buffer, size_t size, size_t& got) {
    c.tlsWantsOut = false;
    if (c.ssl) {
        // SSL_get_error also looks at the thread's error queue, where an entry left by another
        // connection would be taken for a failure of this one.
        ERR_clear_error();
        const int n = SSL_read(c.ssl, buffer, static_cast<int>(size));
        if (n > 0) {
            got = static_cast<size_t>(n);
            return Io::Data;
        }
        switch (SSL_get_error(c.ssl, n)) {
            case SSL_ERROR_WANT_READ:
                return Io::Blocked;
            case SSL_ERROR_WANT_WRITE:
                // A TLS read may have to send bytes of the protocol first, so the caller must wait
                // for room to write as well.
                c.tlsWantsOut = true;
                return Io::Blocked;
            case SSL_ERROR_ZERO_RETURN:
                return Io::Eof;
            default:
                return Io::Failed;
        }
    }
    while (true) {
        const ssize_t n = ::recv(c.fd, buffer, size, 0);
        if (n > 0) {
            got = static_cast<size_t>(n);
            return Io::Data;
        }
        if (n == 0) return Io::Eof;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? Io::Blocked : Io::Failed;
    }
}

Io Send(Connection& c, const char* data, size_t size, size_t& put) {
    c.tlsWantsOut = false;
    if (c.ssl) {
        ERR_clear_error();
        const int n = SSL_write(c.ssl, data, static_cast<int>(size));
        if (n > 0) {
            put = static_cast<size_t>(n);
            return Io::Data;
        }
        switch (SSL_get_error(c.ssl, n)) {
            case SSL_ERROR_WANT_WRITE:
                c.tlsWantsOut = true;
                return Io::Blocked;
            case SSL_ERROR_WANT_READ:
                // The flag stays false here, which makes ProcessWrite wait for incoming bytes
                // instead of room to send.
                return Io::Blocked;
            default:
                return Io::Failed;
        }
    }
    while (true) {
        const ssize_t n = ::send(c.fd, data, size, MSG_NOSIGNAL);
        if (n >= 0) {
            put = static_cast<size_t>(n);
            return Io::Data;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            c.tlsWantsOut = true;
            return Io::Blocked;
        }
        return Io::Failed;
    }
}

}  // namespace

ConnectionLoop::ConnectionLoop(ConnectionLimits limits, Answerer answer, Refuser refuse,
                               SSL_CTX* tls)
    : _limits(limits), _answer(std::move(answer)), _refuse(std::move(refuse)), _tls(tls) {}

ConnectionLoop::~ConnectionLoop() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so that a worker between testing the condition and falling asleep
        // cannot miss the notification.
        _stopping = true;
    }
    _work.notify_all();
    // Workers write to _wake, so they have to be gone before it is closed below. A job that is
    // still running is waited for; jobs still queued are dropped.
    for (auto& worker : _workers) worker.join();
    for (auto& [fd, c] : _connections) ::close(fd);
    for (int fd : {_listener, _epoll, _wake}) {
        if (fd >= 0) ::close(fd);
    }
}

// Returns the port actually bound, or -1. Port 0 lets the system choose a free one, which is why
// the result is read back from the socket.
int ConnectionLoop::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    // The first address that both binds and listens is taken, and the rest are not tried.
    for (addrinfo* a = found; a && _listener < 0; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Not SO_REUSEPORT: with it a second service on the same port binds as well and the
        // system deals the players' requests out between the two.
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            _listener = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (_listener < 0) return -1;
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&bound), &len);
    int boundPort = -1;
    AddressText(bound, boundPort);
    // Room for the listener, the loop's own descriptors and the log.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        // With a limit of 1024 descriptors a total of 2000 becomes 992; with a limit of 20 the
        // difference is negative and the total becomes 1.
        _limits.total = std::max(1, std::min(_limits.total, static_cast<int>(files.rlim_cur) - 32));
    }
    return boundPort;
}

void ConnectionLoop::Stop() {
    _running = false;
}

bool ConnectionLoop::Run() {
    if (_listener < 0) return false;
    std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer is an error return, not a signal
    _epoll = ::epoll_create1(EPOLL_CLOEXEC);
    _wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_epoll < 0 || _wake < 0) return false;
    for (int fd : {_listener, _wake}) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        ::epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &ev);
    }
    // At least one worker is started even when the limits say 0, as otherwise no request would be
    // answered.
    for (int i = 0; i < std::max(1, _limits.workers); ++i)
        _workers.emplace_back([this] { Work(); });
    _running = true;
    std::vector<epoll_event> events(256);
    while (_running) {
        const int n = ::epoll_wait(_epoll, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(SweepEvery.count()));
        // An interrupted wait gives -1 as well; the event loop below then runs zero times and the
        // turn goes on.
        if (n < 0 && errno != EINTR) return false;
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == _listener) {
                AcceptAll();
            } else if (fd == _wake) {
                uint64_t count = 0;
                // Reading sets the eventfd's counter back to 0. Several workers' writes may have
                // merged into one event, so ProcessDone takes all finished replies at once.
                [[maybe_unused]] auto ignored = ::read(_wake, &count, sizeof count);
                ProcessDone();
            } else if (auto it = _connections.find(fd); it != _connections.end()) {
                // A connection closed earlier in this batch has left the map, so an event still
                // listed for it is dropped by the lookup.
                ProcessEvent(*it->second, events[i].events);
            }
        }
        if (Clock::now() >= _nextSweep) {
            SweepDeadlines();
            _nextSweep = Clock::now() + SweepEvery;
        }
        // Cleared only here, when no handler of this turn holds a reference to a closed connection
        // any more.
        _graveyard.clear();
    }
    return true;
}

void ConnectionLoop::AcceptAll() {
    // The cap keeps a rush of new clients from holding up the others. The listener is
    // level-triggered, so what is left is reported again on the next turn.
    for (int accepted = 0; accepted < 256; ++accepted) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int fd = ::accept4(_listener, reinterpret_cast<sockaddr*>(&addr), &len,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Without a free descriptor the waiting client would stay in the queue and wake the
            // loop again and again, so an unfinished connection gives up its place.
            if ((errno == EMFILE || errno == ENFILE) && EvictOldestUnfinished()) continue;
            return;
        }
        Admit(fd, addr);
    }
}

void ConnectionLoop::Admit(int fd, const sockaddr_storage& addr) {
    int peerPort = 0;
    std::string peer = AddressText(addr, peerPort);
    const auto fromPeer = _perAddress.find(peer);
    // The address's own limit is tested first, so a client that has used up its places cannot push
    // out somebody else's connection.
    if ((fromPeer != _perAddress.end() && fromPeer->second >= _limits.perAddress) ||
        (static_cast<int>(_connections.size()) >= _limits.total && !EvictOldestUnfinished())) {
        ::close(fd);
        return;
    }
    // Counted before peer is moved into the connection below, which leaves the local string
    // unusable as a key.
    ++_perAddress[peer];
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>(_limits.maxHeaderBytes, _limits.maxBodyBytes);
    c->fd = fd;
    c->id = _nextId++;
    c->peer = std::move(peer);
    c->peerPort = peerPort;
    sockaddr_storage local{};
    socklen_t len = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
    c->local = AddressText(local, c->localPort);
    c->since = Clock::now();
    c->deadline = c->since + _limits.request;  // the handshake counts towards it
    Connection& added = *c;
    // In the map before the TLS setup, so that Close can find and release it if that setup fails.
    _connections[fd] = std::move(c);
    if (_tls) {
        added.ssl = SSL_new(_tls);
        if (!added.ssl || SSL_set_fd(added.ssl, fd) != 1) return Close(added);
        SSL_set_accept_state(added.ssl);
        added.phase = Connection::Phase::Handshake;
    }
    Watch(added, EPOLLIN);
}

void ConnectionLoop::ProcessEvent(Connection& c, uint32_t events) {
    switch (c.phase) {
        case Connection::Phase::Handshake:
            return ProcessHandshake(c);
        case Connection::Phase::Reading:
            return ProcessRead(c);
        case Connection::Phase::Writing:
            return ProcessWrite(c);
        case Connection::Phase::Lingering:
            return ProcessLinger(c);
        // Nothing is read or closed while a worker has the request; a client that has gone shows
        // up when the reply is written.
        default:
            if (events & (EPOLLERR | EPOLLHUP)) Watch(c, 0);
            return;
    }
}

void ConnectionLoop::ProcessHandshake(Connection& c) {
    ERR_clear_error();
    const int r = SSL_do_handshake(c.ssl);
    if (r == 1) {
        c.phase = Connection::Phase::Reading;
        return ProcessRead(c);  // the client's first bytes may have come with the handshake
    }
    switch (SSL_get_error(c.ssl, r)) {
        case SSL_ERROR_WANT_READ:
            return Watch(c, EPOLLIN);
        case SSL_ERROR_WANT_WRITE:
            return Watch(c, EPOLLOUT);
        default:
            return Close(c);
    }
}

void ConnectionLoop::ProcessRead(Connection& c) {
    // Enough for the largest request the framer admits, with room for chunk lines.
    const size_t cap = _limits.maxHeaderBytes + 2 * _limits.maxBodyBytes + ReadChunk;
    char buffer[ReadChunk];
    // With limits of 8192 header and 65536 body bytes, the cap is 8192 + 131072 + 16384 = 155648.
    // A last read that starts just below it may pass it by up to 16383 bytes.
    while (c.in.size() < cap) {
        size_t got = 0;
        const Io io = Receive(c, buffer, sizeof buffer, got);
        if (io == Io::Data) {
            c.in.append(buffer, got);
            continue;
        }
        if (io == Io::Failed) return Close(c);
        // Not closed yet: a client may send its request, end its side of the stream and still wait
        // for the answer.
        if (io == Io::Eof) c.peerDone = true;
        break;
    }
    ProcessPending(c);
    // Still Reading means that no whole request was found. If the client has ended its stream, the
    // rest can never come.
    if (c.phase == Connection::Phase::Reading) {
        if (c.peerDone) return Close(c);
        if (c.in.size() >= cap) return StartWriting(c, _refuse(413, "OTHER"), true);
        Watch(c, c.tlsWantsOut ? EPOLLIN | EPOLLOUT : EPOLLIN);
    }
}

// An empty buffer leaves the idle deadline in force, since the next request has not begun.
void ConnectionLoop::ProcessPending(Connection& c) {
    if (c.phase != Connection::Phase::Reading || c.in.empty()) return;
    // The next request has begun: from now on it has the whole request's time.
    if (c.served > 0) c.deadline = c.since + _limits.request;
    const Framing f = c.framer.Examine(c.in);
    if (f.state == Framing::State::Refused)
        return StartWriting(c, _refuse(f.status, f.method), true);
    if (f.state == Framing::State::NeedMore) {
        if (f.awaitsContinue && !c.continueSent) {
            static constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";
            size_t put = 0;
            // These 25 bytes go out in one piece or the connection is closed, because no buffer
            // keeps the rest of an interim answer.
            if (Send(c, Continue.data(), Continue.size(), put) != Io::Data ||
                put != Continue.size()) {
                return Close(c);
            }
            c.continueSent = true;
        }
        return;
    }
    Exchange exchange;
    // Only the first request is cut out; bytes behind it stay in the buffer until WaitForRequest
    // looks at them after the reply.
    exchange.request = c.in.substr(0, f.length);
    c.in.erase(0, f.length);
    c.framer.Reset();
    c.continueSent = false;
    exchange.peerAddress = c.peer;
    exchange.peerPort = c.peerPort;
    exchange.localAddress = c.local;
    exchange.localPort = c.localPort;
    // With a limit of 100, the hundredth request raises served to 100 and is marked as the last.
    exchange.lastOnConnection = ++c.served >= _limits.requestsPerConnection || c.peerDone;
    c.phase = Connection::Phase::Working;
    // Epoll would otherwise keep reporting bytes that nobody reads until the worker is done.
    Watch(c, 0);
    {
        std::lock_guard lock(_mutex);
        _queue.emplace_back(std::make_pair(c.fd, c.id), std::move(exchange));
    }
    _work.notify_one();
}

void ConnectionLoop::StartWriting(Connection& c, std::string bytes, bool closeAfter) {
    c.phase = Connection::Phase::Writing;
    c.out = std::move(bytes);
    c.sent = 0;
    c.closeAfterWrite = closeAfter;
    // One deadline for the whole reply: progress in between does not extend it.
    c.deadline = Clock::now() + _limits.write;
    // Tried at once, without waiting for an event; only what the socket does not take waits for
    // epoll.
    ProcessWrite(c);
}

void ConnectionLoop::ProcessWrite(Connection& c) {
    while (c.sent < c.out.size()) {
        size_t put = 0;
        // After Blocked neither out nor sent changes, so the next call repeats the same pointer
        // and length, as OpenSSL by default demands of a repeated SSL_write.
        const Io io = Send(c, c.out.data() + c.sent, c.out.size() - c.sent, put);
        if (io == Io::Blocked) return Watch(c, c.tlsWantsOut ? EPOLLOUT : EPOLLIN);
        if (io != Io::Data) return Close(c);
        c.sent += put;
    }
    c.out.clear();
    if (c.closeAfterWrite) return StartLinger(c);
    WaitForRequest(c);
}

void ConnectionLoop::WaitForRequest(Connection& c) {
    c.phase = Connection::Phase::Reading;
    c.since = Clock::now();
    c.deadline = c.since + _limits.idle;
    Watch(c, EPOLLIN);
    // Bytes the TLS layer already holds wake no one: read them now.
    if (c.ssl && SSL_pending(c.ssl) > 0) return ProcessRead(c);
    ProcessPending(c);  // a request sent right behind the last one
}

// Closing with unread bytes would reset the connection and could cost the client the answer:
// the service stops sending, then reads and drops what still comes for a moment.
void ConnectionLoop::StartLinger(Connection& c) {
    if (c.ssl) {
        ERR_clear_error();
        // Sends the TLS closing message without waiting for the client's, and must come before the
        // socket's sending side is shut.
        SSL_shutdown(c.ssl);
    }
    ::shutdown(c.fd, SHUT_WR);
    // Answered: its address may open another while this one drains.
    Uncount(c);
    c.phase = Connection::Phase::Lingering;
    c.deadline = Clock::now() + _limits.linger;
    Watch(c, EPOLLIN);
}

void ConnectionLoop::ProcessLinger(Connection& c) {
    char buffer[ReadChunk];
    while (true) {
        // Read from the socket directly even under TLS: the bytes are dropped, so there is no
        // point in decrypting them.
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        return Close(c);
    }
}

void ConnectionLoop::ProcessDone() {
    std::vector<Done> done;
    {
        std::lock_guard lock(_mutex);
        // Swapping keeps the lock short, so workers can hand in replies while these are being
        // written.
        done.swap(_done);
    }
    for (auto& d : done) {
        auto it = _connections.find(d.fd);
        // A reply counts only for the connection that asked, not for a later one with the same
        // descriptor.
        if (it == _connections.end() || it->second->id != d.id ||
            it->second->phase != Connection::Phase::Working) {
            continue;
        }
        Connection& c = *it->second;
        // An empty reply, such as the one a worker may hand in after an exception, closes the
        // connection without an answer.
        if (d.reply.bytes.empty()) {
            Close(c);
        } else {
            StartWriting(c, std::move(d.reply.bytes), d.reply.close);
        }
    }
}

void ConnectionLoop::SweepDeadlines() {
    const auto now = Clock::now();
    // Collected first, because Close erases from the map and would invalidate the iterator of a
    // loop running over it.
    std::vector<Connection*> late;
    for (auto& [fd, c] : _connections) {
        if (c->phase != Connection::Phase::Working && now >= c->deadline) late.push_back(c.get());
    }
    for (Connection* c : late) Close(*c);
}

bool ConnectionLoop::EvictOldestUnfinished() {
    // One already answered goes first, then the one that has waited longest for its request.
    Connection* oldest = nullptr;
    const auto rank = [](const Connection& c) {
        switch (c.phase) {
            case Connection::Phase::Lingering:
                return 0;
            case Connection::Phase::Handshake:
            case Connection::Phase::Reading:
                return 1;
            default:
                return 2;
        }
    };
    for (auto& [fd, c] : _connections) {
        // Connections being worked on or written to are never given up; when there are no others,
        // the result is false.
        if (rank(*c) == 2) continue;
        // Rank decides before age: a lingering connection goes even if a reading one has waited
        // longer. Connections idle between requests are in the Reading phase and can be chosen
        // too.
        if (!oldest || rank(*c) < rank(*oldest) ||
            (rank(*c) == rank(*oldest) && c->since < oldest->since)) {
            oldest = c.get();
        }
    }
    if (!oldest) return false;
    Close(*oldest);
    return true;
}

void ConnectionLoop::Watch(Connection& c, uint32_t events) {
    if (events == c.watching) return;
    epoll_event ev{};
    ev.events = events;
    ev.data.fd = c.fd;
    // For a mask of 0 the descriptor is removed instead of modified, because epoll reports errors
    // and hang-ups even when no events are asked for.
    const int op = events == 0 ? EPOLL_CTL_DEL : (c.watching == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD);
    ::epoll_ctl(_epoll, op, c.fd, &ev);
    c.watching = events;
}

void ConnectionLoop::Close(Connection& c) {
    // Makes a second call harmless to the descriptor, whose number may already belong to another
    // connection.
    if (c.phase == Connection::Phase::Closed) return;
    Watch(c, 0);
    auto it = _connections.find(c.fd);
    Uncount(c);
    ::close(c.fd);
    c.phase = Connection::Phase::Closed;
    // Kept until the end of this turn of the loop: callers may still look at it.
    if (it != _connections.end()) {
        // Erased from the map at once, since the number may be reused, but the object and its TLS
        // state live on until the graveyard is cleared.
        _graveyard.push_back(std::move(it->second));
        _connections.erase(it);
    }
}

void ConnectionLoop::Uncount(Connection& c) {
    // StartLinger and Close both come here, and the flag makes sure that the place is given back
    // once. An entry that reaches 0 is erased, so the map does not grow with each address ever
    // seen.
    if (!c.counted) return;
    c.counted = false;
    if (auto count = _perAddress.find(c.peer); count != _perAddress.end() && --count->second <= 0) {
        _perAddress.erase(count);
    }
}

void ConnectionLoop::Work() {
    while (true) {
        std::pair<std::pair<int, uint64_t>, Exchange> job;
        {
            std::unique_lock lock(_mutex);
            _work.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Tested before the queue is touched, so that stopping wins over jobs still waiting.
            if (_stopping) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        Reply reply;
        try {
            // Runs outside the lock, so several workers can answer at the same time; _answer
            // therefore has to cope with parallel calls.
            reply = _answer(job.second);
        } catch (...) {
            // An exception that left the thread function would end the whole process.
            reply = {};
        }
        {
            std::lock_guard lock(_mutex);
            _done.push_back({job.first.first, job.first.second, std::move(reply)});
        }
        const uint64_t one = 1;
        // Comes after the reply is in _done, so the loop finds it there once it wakes.
        [[maybe_unused]] auto ignored = ::write(_wake, &one, sizeof one);
    }
}

}  // namespace com::ostrune::fennicrest
