/*
 * Keeps a random identifier in a small file. Only text of the exact form written here is accepted;
 * a missing, damaged or foreign file leads to a new identifier that takes its place.
 */
#include "engine/DeviceId.h"

#include <spdlog/spdlog.h>

#include <random>
#include <sstream>

#include "engine/AtomicFile.h"
#include "engine/RegularFile.h"

namespace com::ostrune::fennicrest {

namespace {

std::string RandomId() {
    static constexpr char Hex[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (size_t i = 0; i < DeviceId::Length; ++i) id += Hex[digit(device)];
    return id;
}

}  // namespace

bool DeviceId::IsWellFormed(const std::string& id) {
    if (id.size() != Length) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& folder) {
    const auto path = folder / FileName;
    // Small and regular only: a FIFO there would hang the start, /dev/zero fill the memory.
    const FileText file = ReadRegularFile(path, 4096);
    std::istringstream words(file.text);
    std::string id;
    // Reading a word drops the newline that was written after the digits, which would otherwise
    // make the length 33. Later words are ignored.
    if (words >> id && IsWellFormed(id)) return id;
    id = RandomId();
    try {
        std::error_code error;
        // The error is left unread: if the folder is still missing, the write below throws and is
        // reported.
        std::filesystem::create_directories(folder, error);
        WriteFileAtomically(path, id + "\n");
    } catch (const std::exception& e) {
        spdlog::warn("Could not keep the device identifier: {}", e.what());
    }
    return id;
}

}  // namespace com::ostrune::fennicrest
