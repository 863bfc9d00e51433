#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace com::ostrune::fennicrest::testing {

// What may stand in the data folder where the game reads a file of its own: each must be
// refused at once, never waited on, never read whole.
enum class OddFile {
    Fifo,     // opening it to read waits for a writer
    DevZero,  // a link to a device that never ends
    Folder,
    Huge,  // sparse, past every size limit; no gigabytes are written
    Deep,  // valid JSON nested 300,000 levels: objects all the way down
};

struct OddFileCase {
    const char* what;
    OddFile kind;
    const char* reason;  // part of the reason the loader gives
};

inline void PrintTo(const OddFileCase& c, std::ostream* os) {
    *os << c.what;
}

inline std::vector<OddFileCase> OddFiles() {
    return {{"a FIFO", OddFile::Fifo, "(a FIFO)"},
            {"a link to /dev/zero", OddFile::DevZero, "(a device)"},
            {"a folder", OddFile::Folder, "is a folder"},
            {"3 GB", OddFile::Huge, "is larger than"},
            {"nested 300,000 levels", OddFile::Deep, "nested deeper than"}};
}

inline std::string DeeplyNestedJson(int levels) {
    std::string text;
    text.reserve(static_cast<size_t>(levels) * 10);
    for (int i = 0; i < levels; ++i) text += "{\"deep\":";
    text += "1";
    text.append(static_cast<size_t>(levels), '}');
    return text;
}

// Puts `kind` at `path` (which must not exist yet). False when it could not be made.
inline bool MakeOddFile(const std::filesystem::path& path, OddFile kind) {
    std::error_code ec;
    switch (kind) {
        case OddFile::Fifo:
            return ::mkfifo(path.c_str(), 0644) == 0;
        case OddFile::DevZero:
            std::filesystem::create_symlink("/dev/zero", path, ec);
            return !ec;
        case OddFile::Folder:
            return std::filesystem::create_directories(path, ec);
        case OddFile::Huge:
            std::ofstream(path, std::ios::binary) << "{";
            std::filesystem::resize_file(path, 3ull << 30, ec);
            return !ec;
        case OddFile::Deep:
            std::ofstream(path, std::ios::binary) << DeeplyNestedJson(300'000);
            return std::filesystem::exists(path);
    }
    return false;
}

}  // namespace com::ostrune::fennicrest::testing
