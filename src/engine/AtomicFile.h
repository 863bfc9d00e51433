#pragma once
#include <filesystem>
#include <string_view>

namespace com::ostrune::fennicrest {

// Writes a temporary file beside `path`, flushes and syncs it, then renames it over `path`,
// so a crash mid-write leaves the previous file whole. Throws std::runtime_error on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

}  // namespace com::ostrune::fennicrest
