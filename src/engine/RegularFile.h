#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace com::ostrune::fennicrest {

// What a read of a file the game did not write itself (tables, settings, preferences, layouts,
// the archive) found.
struct FileText {
    enum class Status {
        Read,
        Missing,
        // A folder, a FIFO, a device, a socket: reading it could hang or never end.
        NotRegular,
        TooLarge,
        Failed,
    };
    Status status = Status::Missing;
    std::string text;
    // Why there is no text, naming the file; empty when read or missing.
    std::string error;
    bool Read() const { return status == Status::Read; }
};

// Reads a regular file (links followed) of at most `maxBytes`. Anything else is refused before
// a byte is read, so a FIFO cannot block and a device or a huge file cannot fill the memory.
FileText ReadRegularFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace com::ostrune::fennicrest
