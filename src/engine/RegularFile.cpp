/*
 * Reads a whole file into memory under a byte cap, reporting the outcome as a status instead of
 * throwing for a refused file. ReadRegularFile checks type and size by path, opens the file,
 * checks the type again on the descriptor, then reads in chunks while enforcing the cap. Each
 * refusal goes through a small helper that words the reason.
 */
#include "engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/FileFaults.h"

namespace com::ostrune::fennicrest {

namespace {

FileText Refused(FileText::Status status, std::string error) {
    FileText result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Folders are worded here because KindOf has no case for them.
FileText NotRegular(const std::filesystem::path& path, mode_t mode) {
    if (S_ISDIR(mode))
        return Refused(FileText::Status::NotRegular,
                       path.string() + " is a folder: it is not a file");
    return Refused(FileText::Status::NotRegular,
                   path.string() + " is not a regular file (" + KindOf(mode) + ")");
}

FileText TooLarge(const std::filesystem::path& path, size_t maxBytes) {
    return Refused(FileText::Status::TooLarge,
                   path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
}

FileText Failed(const std::string& what, const std::filesystem::path& path, int error) {
    return Refused(FileText::Status::Failed,
                   what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

FileText ReadRegularFile(const std::filesystem::path& path, size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A default FileText has status Missing and no error, which is how absence is reported;
        // other stat errors become Failed.
        if (errno == ENOENT) return {};
        return Failed("cannot look at", path, errno);
    }
    // Looked at before it is opened: opening a FIFO waits for a writer.
    if (!S_ISREG(st.st_mode)) return NotRegular(path, st.st_mode);
    // A file of exactly maxBytes passes.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return TooLarge(path, maxBytes);
    if (const int injected = FileFaults::OpeningError(path))
        return Failed("cannot open", path, injected);
    // Non-blocking, in case it was swapped for a FIFO since: then it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // The file can vanish between stat and open; that still counts as missing.
        if (errno == ENOENT) return {};
        return Failed("cannot open", path, errno);
    }
    FileText result;
    // Asks the descriptor, not the path, since the path may name something else by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotRegular(path, st.st_mode);
    }
    result.text.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply repeated.
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return Failed("cannot read", path, error);
        }
        if (n == 0) break;
        // A file that grew since it was looked at.
        if (result.text.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            // With maxBytes 100000, after a full chunk of 65536 another 34464 bytes still fit,
            // while 34465 end here.
            return TooLarge(path, maxBytes);
        }
        result.text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    // Set only at end of file, so a partly read text is never returned as Read.
    result.status = FileText::Status::Read;
    return result;
}

}  // namespace com::ostrune::fennicrest
