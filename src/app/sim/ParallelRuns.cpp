/*
 * Plays numbered runs in forked worker processes and passes their results on in run order. Each
 * worker plays a fixed share of the runs and writes one text line per result into its own pipe.
 * The parent polls the pipes, turns complete lines back into reports and holds early ones until
 * the runs before them are there. Once the pipes are closed it collects the workers, and throws if
 * a run failed or never arrived.
 */
#include "app/sim/ParallelRuns.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace com::ostrune::fennicrest {

namespace {

// One record a line: "<run> <won> <spins> <line>", or "<run> error <message>".
std::string Record(int run, const RunReport& r) {
    // The line comes last because it may contain spaces. It must not contain a newline, which
    // would end the record early.
    return std::to_string(run) + " " + (r.won ? "1" : "0") + " " + std::to_string(r.spins) + " " +
           r.line + "\n";
}

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    // A write to a pipe may take just part of the text, so the loop goes on from where the last
    // one stopped.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Without a pipe the worker cannot report anything, so it leaves with status 3, which the
        // parent counts as an abnormal end.
        if (n <= 0) ::_exit(3);
        done += static_cast<size_t>(n);
    }
}

[[noreturn]] void Work(int job, int jobs, int runs, int fd,
                       const std::function<RunReport(int, int)>& play) {
    int status = 0;
    // Deals the runs out in turn: job 1 of 3 jobs with 8 runs plays 1, 4 and 7. A job numbered at
    // or above the run count plays nothing.
    for (int run = job; run < runs; run += jobs) {
        try {
            WriteAll(fd, Record(run, play(run, job)));
        } catch (const std::exception& e) {
            std::string why = e.what();
            // A newline ends a record, so a message of several lines has to become one.
            for (char& c : why)
                if (c == '\n') c = ' ';
            WriteAll(fd, std::to_string(run) + " error " + why + "\n");
            // Status 2 marks a failure that has been written to the pipe, so the parent does not
            // take it for a crash. The rest of this worker's share is not played.
            status = 2;
            break;
        }
    }
    ::close(fd);
    // No exit handlers: the buffers and objects inherited from the parent are its own.
    ::_exit(status);
}

struct Worker {
    pid_t pid = -1;
    // The parent's read end, or -1 once it is closed.
    int fd = -1;
    std::string pending;  // a record not yet complete
};

}  // namespace

// play is called in the workers, so changes it makes to memory do not reach the caller; report is
// called in the parent, in the order 0, 1, 2 and so on.
void PlayRunsInProcesses(int runs, int jobs, const std::function<RunReport(int, int)>& play,
                         const std::function<void(const RunReport&)>& report) {
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    for (int job = 0; job < jobs; ++job) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
        pid_t pid = ::fork();
        if (pid < 0)
            throw std::runtime_error(std::string("cannot start a process: ") +
                                     std::strerror(errno));
        if (pid == 0) {
            ::close(pipeFds[0]);
            // The fork copied the read ends of the earlier workers. Left open here, they would
            // keep those pipes readable even after the parent is gone.
            for (int j = 0; j < job; ++j) ::close(workers[static_cast<size_t>(j)].fd);
            Work(job, jobs, runs, pipeFds[1], play);
        }
        ::close(pipeFds[1]);
        // With the parent's copy of the write end just closed, the worker holds the last one. Its
        // exit then shows up as end of file, and later workers do not inherit it.
        workers[static_cast<size_t>(job)] = {pid, pipeFds[0], {}};
    }

    std::map<int, RunReport> arrived;
    std::map<int, std::string> failed;
    int next = 0;
    // Takes a record apart at its spaces. In "4 1 120 text" they are at 1, 3 and 7, giving run 4,
    // won, 120 spins and the rest as the line. An error record has just two fields before its
    // message.
    auto take = [&](const std::string& record) {
        size_t a = record.find(' ');
        size_t b = record.find(' ', a + 1);
        int run = std::stoi(record.substr(0, a));
        std::string kind = record.substr(a + 1, b - a - 1);
        if (kind == "error") {
            failed[run] = record.substr(b + 1);
            return;
        }
        size_t c = record.find(' ', b + 1);
        RunReport r;
        r.won = kind == "1";
        r.spins = std::stol(record.substr(b + 1, c - b - 1));
        r.line = record.substr(c + 1);
        arrived[run] = std::move(r);
    };
    auto passOn = [&] {
        // Stops at the first run that is not there yet or has failed. If 0 and 2 have arrived, 0
        // is reported and 2 waits for 1. Nothing after a failed run is reported.
        while (!failed.count(next) && arrived.count(next)) {
            report(arrived[next]);
            arrived.erase(next++);
        }
    };

    size_t open = workers.size();
    char buf[65536];
    while (open > 0) {
        // Built anew on each pass, so closed pipes drop out. The wait has no time limit, as a run
        // may take any time.
        std::vector<pollfd> fds;
        for (const auto& w : workers)
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("cannot wait for the runs: ") +
                                     std::strerror(errno));
        }
        for (auto& w : workers) {
            if (w.fd < 0) continue;
            auto it =
                std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == w.fd; });
            // Tests for any event, not just POLLIN, because a closed pipe may show up as a hang-up
            // alone and must still be read to its end.
            if (it == fds.end() || it->revents == 0) continue;
            ssize_t n = ::read(w.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            // Zero is end of file: the worker is done or dead. Which of the two is settled by its
            // exit status later.
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            w.pending.append(buf, static_cast<size_t>(n));
            // One read may hold several records or part of one. From "3 1 90 a", a newline and "4
            // 0", run 3 is taken and "4 0" waits for the next read.
            for (size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
                take(w.pending.substr(0, end));
                w.pending.erase(0, end + 1);
            }
        }
        passOn();
    }
    std::optional<std::string> crashed;
    for (auto& w : workers) {
        int status = 0;
        // Repeated when a signal interrupts the wait, so that the status is filled in before it is
        // tested.
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2))
            crashed = "a process playing runs ended abnormally";
    }
    passOn();
    // The lowest failed run decides the message, after the runs before it have been reported. Runs
    // its worker then skipped have higher numbers, so they are not mistaken for missing ones.
    if (failed.count(next)) throw std::runtime_error(failed[next]);
    // A crash matters just when results are missing; if all runs have arrived, the call returns
    // normally.
    if (next < runs) throw std::runtime_error(crashed.value_or("runs went missing"));
}

}  // namespace com::ostrune::fennicrest
