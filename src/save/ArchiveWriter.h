#pragma once
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace com::ostrune::fennicrest {

// Writes `text` atomically over `path`; false when that failed (the reason is logged).
bool WriteArchiveFile(const std::filesystem::path& path, const std::string& text);

// Writes archive texts to one file on a thread of its own, so that the file syncs of a save
// never hold up a frame. Only the latest text matters: one posted while an older one waits
// replaces it. Every write is atomic (a temporary file synced and renamed over the old one), so
// a kill at any moment leaves either the previous or the new archive whole. In a browser, which
// has no thread to spare, Post writes at once.
class ArchiveWriter {
  public:
    explicit ArchiveWriter(std::filesystem::path path);
    // Writes what is still waiting, then ends the thread.
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // The text is shared, not copied: the caller keeps it unchanged.
    void Post(std::shared_ptr<const std::string> text);
    // Returns once every text posted before is on disk (or failed and was logged).
    void Flush();
    // Texts written so far; coalesced texts are never written.
    int Written() const;
    // The latest write failed (and was logged).
    bool Failing() const;

  private:
    void Run();

    std::filesystem::path _path;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::shared_ptr<const std::string> _pending;
    // The thread's state; a browser's writer has no thread and reads neither.
    [[maybe_unused]] bool _busy = false;
    [[maybe_unused]] bool _stop = false;
    int _written = 0;
    bool _failing = false;
    std::thread _thread;
};

}  // namespace com::ostrune::fennicrest
