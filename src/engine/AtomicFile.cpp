#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/FileFaults.h"
#include "engine/web/BrowserStorage.h"

namespace com::ostrune::fennicrest {

namespace {
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& p) {
    throw std::runtime_error(what + " " + p.string() + ": " + std::strerror(errno));
}

// Fails after the temporary file was made: it goes, as a partial one would hold on to the space
// a full disk lacks.
[[noreturn]] void GiveUp(const std::filesystem::path& tmp, int fd, const std::string& what,
                         const std::filesystem::path& named) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    errno = error;
    Fail(what, named);
}
}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    // Made new, never opened through what lies there: a link left in its place would carry the
    // text into the link's target.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) Fail("cannot remove", tmp);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create", tmp);
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (const int injected = FileFaults::WritingError()) {
            n = -1;
            errno = injected;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            GiveUp(tmp, fd, "cannot write", tmp);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) GiveUp(tmp, fd, "cannot sync", tmp);
    if (::close(fd) != 0) GiveUp(tmp, -1, "cannot close", tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) GiveUp(tmp, -1, "cannot replace", path);
    // Make the rename itself durable.
    int dir =
        ::open(path.has_parent_path() ? path.parent_path().c_str() : ".", O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // In a browser the file is only in memory until the page copies it to its storage.
    CommitStorage();
}

}  // namespace com::ostrune::fennicrest
