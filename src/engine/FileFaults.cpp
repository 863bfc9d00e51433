/*
 * Holds the failures to inject as process-wide state, set by one side and asked for by the file
 * code. The path and its error belong together, so a mutex guards the pair; the writing error
 * stands alone and needs only an atomic.
 */
#include "engine/FileFaults.h"

#include <atomic>
#include <mutex>

namespace com::ostrune::fennicrest::FileFaults {

namespace {
// Read on the archive's writer thread too.
std::mutex faultsMutex;
std::filesystem::path failingPath;
int openingError = 0;
std::atomic<int> writingError = 0;
}  // namespace

void FailOpening(const std::filesystem::path& path, int error) {
    std::lock_guard lock(faultsMutex);
    // Only one path is kept: a second call replaces the first.
    failingPath = path;
    openingError = error;
}

void FailWriting(int error) {
    writingError = error;
}

void Clear() {
    std::lock_guard lock(faultsMutex);
    failingPath.clear();
    openingError = 0;
    writingError = 0;
}

int OpeningError(const std::filesystem::path& path) {
    std::lock_guard lock(faultsMutex);
    return openingError && path == failingPath ? openingError : 0;
}

int WritingError() {
    return writingError;
}

}  // namespace com::ostrune::fennicrest::FileFaults
