/*
 * The open descriptor carries the lock, so closing it in the destructor is what releases it.
 */
#include "engine/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace com::ostrune::fennicrest {

FileLock::FileLock(const std::filesystem::path& file) {
#ifndef __EMSCRIPTEN__
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) return;
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) return;
    // Read before the close below, which may change errno.
    _heldElsewhere = errno == EWOULDBLOCK;
    ::close(_fd);
    _fd = -1;
#else
    (void)file;
#endif
}

FileLock::~FileLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace com::ostrune::fennicrest
