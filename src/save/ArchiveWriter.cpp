/*
 * Puts archive texts on disk: inside Post in a browser build, otherwise on one thread fed through
 * a single slot. Post fills the slot and wakes Run, which writes with the mutex released and then
 * reports the result. Flush waits until the slot is empty and no write is under way.
 */
#include "save/ArchiveWriter.h"

#include <spdlog/spdlog.h>

#include "engine/AtomicFile.h"

namespace com::ostrune::fennicrest {

bool WriteArchiveFile(const std::filesystem::path& path, const std::string& text) {
    try {
        WriteFileAtomically(path, text);
        return true;
    } catch (const std::exception& e) {
        // An exception leaving the writer thread would end the program, so a failure becomes a
        // logged false.
        spdlog::error("Could not save the game archive: {}", e.what());
        return false;
    }
}

#ifdef __EMSCRIPTEN__
// A browser page has no threads to spare: every text is written before Post returns.
ArchiveWriter::ArchiveWriter(std::filesystem::path path) : _path(std::move(path)) {}

ArchiveWriter::~ArchiveWriter() = default;

void ArchiveWriter::Post(std::shared_ptr<const std::string> text) {
    _failing = !WriteArchiveFile(_path, *text);
    ++_written;
}

void ArchiveWriter::Flush() {}

int ArchiveWriter::Written() const {
    return _written;
}

bool ArchiveWriter::Failing() const {
    return _failing;
}

void ArchiveWriter::Run() {}
#else
ArchiveWriter::ArchiveWriter(std::filesystem::path path)
    : _path(std::move(path)), _thread([this] { Run(); }) {}

ArchiveWriter::~ArchiveWriter() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex, so Run cannot miss it between testing its condition and going to
        // sleep.
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void ArchiveWriter::Post(std::shared_ptr<const std::string> text) {
    {
        std::lock_guard lock(_mutex);
        _pending = std::move(text);
    }
    _wake.notify_one();
}

void ArchiveWriter::Flush() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_pending && !_busy; });
}

int ArchiveWriter::Written() const {
    std::lock_guard lock(_mutex);
    return _written;
}

bool ArchiveWriter::Failing() const {
    std::lock_guard lock(_mutex);
    return _failing;
}

void ArchiveWriter::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _pending || _stop; });
        if (!_pending) break;  // stopping with nothing left to write
        std::shared_ptr<const std::string> text = std::move(_pending);
        _pending.reset();
        // Set before unlocking: the slot is already empty, and Flush would otherwise return during
        // the write.
        _busy = true;
        lock.unlock();
        const bool ok = WriteArchiveFile(_path, *text);
        lock.lock();
        _failing = !ok;
        _busy = false;
        ++_written;
        // With B and then C posted while A is written, Flush keeps waiting, C alone follows, and
        // _written grows by two.
        if (!_pending) _idle.notify_all();
    }
    _idle.notify_all();
}
#endif

}  // namespace com::ostrune::fennicrest
