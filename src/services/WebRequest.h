#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/CallbackYield.h"

namespace com::ostrune::fennicrest {

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct WebRequestOptions {
    // The whole exchange, connect included; running out counts as a transport failure.
    double timeLimitSeconds = 15;
    // Trusted certificates for https:// addresses; both empty: the system's store.
    std::string caFile, caPath;
};

struct WebResponse {
    // An HTTP answer arrived (whatever its status). False: no answer, see `error`. Only
    // Succeeded() makes a request count as done.
    bool transportOk = false;
    long status = 0;        // HTTP status; 0 without an answer
    std::string text;       // the answer's body
    std::string error;      // why there is no answer, or the HTTP status when not 2xx
    bool timedOut = false;  // no answer within the time limit
    // An answer with a 2xx status.
    bool Succeeded() const { return transportOk && status >= 200 && status < 300; }
};

// A routine's wait on one request: ends once PollCompleted has delivered its answer (the wait
// polls by itself each frame), leaving the answer in Result.
class WebRequestYield : public CallbackYieldT<WebResponse> {
  public:
    bool KeepWaiting() override;
};

// Posts URL-encoded forms over HTTP or HTTPS (certificates verified) on worker threads, one per
// request. Answers are handed back only by PollCompleted, on the thread that calls it: the game
// calls it once a frame from the main thread, so callbacks never run elsewhere.
class WebRequest {
  public:
    using Callback = std::function<void(const WebResponse&)>;

    static void PostForm(const std::string& url, FormFields fields,
                         const WebRequestOptions& options, Callback onDone);
    // With DefaultOptions().
    static void PostForm(const std::string& url, FormFields fields, Callback onDone);
    // The same as a wait object: `auto answer = WebRequest::Post(url, fields); co_await answer;`
    static std::shared_ptr<WebRequestYield> Post(const std::string& url, FormFields fields);
    static std::shared_ptr<WebRequestYield> Post(const std::string& url, FormFields fields,
                                                 const WebRequestOptions& options);

    // Runs the callbacks of the requests that have ended; returns how many ran.
    static int PollCompleted();
    // Requests started and not yet delivered.
    static int Pending();
    // Blocks until some request has ended and awaits delivery, or `limit` passes (tests).
    static bool WaitForCompleted(std::chrono::milliseconds limit);

    // The time limit and trusted certificates of the settings.
    static WebRequestOptions DefaultOptions();
    // "a=1&b=x%20y": unreserved characters kept, every other byte percent-encoded.
    static std::string EncodeForm(const FormFields& fields);
};

}  // namespace com::ostrune::fennicrest
