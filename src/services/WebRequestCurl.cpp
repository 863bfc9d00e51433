// The desktop transport of WebRequest: libcurl on a worker thread per request.
#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "engine/RegularFile.h"
#include "services/Settings.h"
#include "services/WebRequest.h"

namespace com::ostrune::fennicrest {

namespace {

// A rogue server must not fill memory: no answer of the game's services comes near this.
constexpr size_t MaxAnswerBytes = 1 << 20;
// Far above any bundle of trusted certificates.
constexpr size_t MaxCaFileBytes = 16 << 20;

struct Job {
    std::string url;
    std::string body;
    WebRequestOptions options;
    WebRequest::Callback onDone;
    WebResponse response;
    std::thread worker;
    bool done = false;
};

// Shared with the workers, so a worker that outlives the game's statics stays safe.
struct Jobs {
    std::mutex mutex;
    std::condition_variable ended;
    std::list<std::shared_ptr<Job>> running;
};

class Pool {
  public:
    ~Pool() {
        // Quitting never waits for a slow server: the workers own what they touch.
        std::lock_guard lock(_jobs->mutex);
        for (auto& job : _jobs->running) {
            if (job->worker.joinable()) job->worker.detach();
        }
    }
    std::shared_ptr<Jobs> Shared() { return _jobs; }

  private:
    std::shared_ptr<Jobs> _jobs = std::make_shared<Jobs>();
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

size_t AppendAnswer(char* data, size_t size, size_t count, void* user) {
    auto& text = *static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (text.size() + bytes > MaxAnswerBytes) return 0;  // aborts the transfer
    text.append(data, bytes);
    return bytes;
}

WebResponse Perform(const Job& job) {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "could not start a web request";
        return response;
    }
    // Read here and handed over whole: curl reading a FIFO itself never ends, past every time
    // limit, and a device would fill the memory.
    FileText caFile;
    if (!job.options.caFile.empty()) {
        caFile = ReadRegularFile(job.options.caFile, MaxCaFileBytes);
        if (!caFile.Read()) {
            response.error =
                "the trusted certificates cannot be read: " +
                (caFile.error.empty() ? job.options.caFile + ": no such file" : caFile.error);
            curl_easy_cleanup(curl);
            return response;
        }
    }
    char errorText[CURL_ERROR_SIZE] = {};
    // curl reads 0 as "no limit": a request always ends.
    const double seconds = job.options.timeLimitSeconds > 0 ? job.options.timeLimitSeconds
                                                            : Settings::DefaultTimeLimitSeconds;
    const long limitMs = std::max(1L, static_cast<long>(seconds * 1000));
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limitMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, job.body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.text);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (caFile.Read()) {
        curl_blob blob{caFile.text.data(), caFile.text.size(), CURL_BLOB_COPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
        // These certificates instead of the system's bundle, as the file itself was.
        curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    }
    if (!job.options.caPath.empty())
        curl_easy_setopt(curl, CURLOPT_CAPATH, job.options.caPath.c_str());

    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK) {
        response.transportOk = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        if (!response.Succeeded())
            response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.text.clear();
        response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
        response.error = errorText[0] ? errorText : curl_easy_strerror(result);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace

void WebRequest::PostForm(const std::string& url, FormFields fields,
                          const WebRequestOptions& options, Callback onDone) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->body = EncodeForm(fields);
    job->options = options;
    job->onDone = std::move(onDone);
    auto jobs = ThePool().Shared();
    std::lock_guard lock(jobs->mutex);
    jobs->running.push_back(job);
    // The worker holds only its job and the shared list, never the caller's state.
    job->worker = std::thread([jobs, raw = job.get()] {
        WebResponse response = Perform(*raw);
        std::lock_guard lock(jobs->mutex);
        raw->response = std::move(response);
        raw->done = true;
        jobs->ended.notify_all();
    });
}

int WebRequest::PollCompleted() {
    auto jobs = ThePool().Shared();
    std::list<std::shared_ptr<Job>> finished;
    {
        std::lock_guard lock(jobs->mutex);
        for (auto it = jobs->running.begin(); it != jobs->running.end();) {
            auto next = std::next(it);
            if ((*it)->done) finished.splice(finished.end(), jobs->running, it);
            it = next;
        }
    }
    // Outside the lock: a callback may start the next request.
    for (auto& job : finished) {
        job->worker.join();
        // The error text only: the form may hold a name and an identity number.
        if (!job->response.Succeeded()) spdlog::warn("Web request failed: {}", job->response.error);
        if (job->onDone) job->onDone(job->response);
    }
    return static_cast<int>(finished.size());
}

int WebRequest::Pending() {
    auto jobs = ThePool().Shared();
    std::lock_guard lock(jobs->mutex);
    return static_cast<int>(jobs->running.size());
}

bool WebRequest::WaitForCompleted(std::chrono::milliseconds limit) {
    auto jobs = ThePool().Shared();
    std::unique_lock lock(jobs->mutex);
    return jobs->ended.wait_for(lock, limit, [&] {
        for (const auto& job : jobs->running) {
            if (job->done) return true;
        }
        return false;
    });
}

}  // namespace com::ostrune::fennicrest
