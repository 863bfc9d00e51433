// The browser transport of WebRequest: the page's fetch. The browser answers between frames on
// the main thread; the answers are still handed over only by PollCompleted, as on the desktop.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <list>
#include <memory>

#include "services/Settings.h"
#include "services/WebRequest.h"

namespace com::ostrune::fennicrest {

namespace {

// A rogue server must not fill memory: no answer of the game's services comes near this.
constexpr int MaxAnswerBytes = 1 << 20;

struct Job {
    int id = 0;
    WebRequest::Callback onDone;
    WebResponse response;
    bool done = false;
};

std::list<Job>& Jobs() {
    static std::list<Job> jobs;
    return jobs;
}

// The page's requests.pre.js does the fetch and answers through fennicrest_web_request_done.
EM_JS(void, fennicrest_post_form,
      (int id, const char* url, const char* body, double limitMs, int maxBytes),
      { Module.fennicrestPostForm(id, UTF8ToString(url), UTF8ToString(body), limitMs, maxBytes); });

}  // namespace

}  // namespace com::ostrune::fennicrest

using namespace com::ostrune::fennicrest;

extern "C" EMSCRIPTEN_KEEPALIVE void fennicrest_web_request_done(int id, int ok, int status,
                                                                 const char* text,
                                                                 const char* error, int timedOut) {
    for (Job& job : Jobs()) {
        if (job.id != id) continue;
        WebResponse& r = job.response;
        r.transportOk = ok != 0;
        r.status = ok ? status : 0;
        r.text = ok ? text : "";
        r.timedOut = timedOut != 0;
        r.error = ok ? (r.Succeeded() ? "" : "HTTP status " + std::to_string(status)) : error;
        job.done = true;
        return;
    }
}

namespace com::ostrune::fennicrest {

void WebRequest::PostForm(const std::string& url, FormFields fields,
                          const WebRequestOptions& options, Callback onDone) {
    static int nextId = 0;
    Job& job = Jobs().emplace_back();
    job.id = ++nextId;
    job.onDone = std::move(onDone);
    // Certificates are the browser's own: caFile and caPath have no meaning here.
    const double seconds =
        options.timeLimitSeconds > 0 ? options.timeLimitSeconds : Settings::DefaultTimeLimitSeconds;
    const std::string body = EncodeForm(fields);
    fennicrest_post_form(job.id, url.c_str(), body.c_str(), seconds * 1000, MaxAnswerBytes);
}

int WebRequest::PollCompleted() {
    std::list<Job> finished;
    auto& jobs = Jobs();
    for (auto it = jobs.begin(); it != jobs.end();) {
        auto next = std::next(it);
        if (it->done) finished.splice(finished.end(), jobs, it);
        it = next;
    }
    // After the splice: a callback may start the next request.
    for (auto& job : finished) {
        // The error text only: the form may hold a name and an identity number.
        if (!job.response.Succeeded()) spdlog::warn("Web request failed: {}", job.response.error);
        if (job.onDone) job.onDone(job.response);
    }
    return static_cast<int>(finished.size());
}

int WebRequest::Pending() {
    return static_cast<int>(Jobs().size());
}

bool WebRequest::WaitForCompleted(std::chrono::milliseconds) {
    // A page cannot block: the answers come between frames.
    for (const Job& job : Jobs()) {
        if (job.done) return true;
    }
    return false;
}

}  // namespace com::ostrune::fennicrest
#endif
