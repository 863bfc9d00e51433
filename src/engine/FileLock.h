#pragma once
#include <filesystem>

namespace com::ostrune::fennicrest {

// An advisory lock on a file, tried once and never waited for, held while the object lives. The
// system lets it go when the process ends in any way, so a killed game leaves no stale lock. A
// lock that cannot be made at all (a read-only folder) counts as free: the writes themselves
// then fail and say so. A browser page has no other process to share its storage with.
class FileLock {
  public:
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Another process (or another open of the file) holds it.
    bool HeldElsewhere() const { return _heldElsewhere; }

  private:
    int _fd = -1;
    bool _heldElsewhere = false;
};

}  // namespace com::ostrune::fennicrest
