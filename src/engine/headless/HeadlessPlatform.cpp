/*
 * Chooses the data folder from the environment, with one under the working folder as fallback, and
 * answers the other platform calls with constants or a log line.
 */
#include "engine/headless/HeadlessPlatform.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace com::ostrune::fennicrest {

namespace {
std::filesystem::path PrefFolder() {
    std::filesystem::path base;
    // A variable set to an empty string counts as unset and falls through to the next choice.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        spdlog::warn("No pref folder (no HOME); keeping data in the working folder");
        return std::filesystem::current_path() / "fennicrest-data";
    }
    std::error_code error;
    auto folder = base / "ostrune" / "fennicrest" / "";
    std::filesystem::create_directories(folder, error);
    // The error code decides, since create_directories also returns false for a folder that
    // already exists.
    if (error) {
        spdlog::warn("No pref folder ({}); keeping data in the working folder", error.message());
        return std::filesystem::current_path() / "fennicrest-data";
    }
    return folder;
}
}  // namespace

std::filesystem::path HeadlessPlatform::DefaultDataFolder() {
    // Chosen on the first call; later changes to the environment have no effect.
    static const std::filesystem::path folder = PrefFolder();
    std::error_code error;
    // Repeated on each call: it also creates the fallback folder, which PrefFolder only names.
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::string HeadlessPlatform::VersionText() {
    return "1.0.0";
}

bool HeadlessPlatform::IsTablet() {
    return false;
}

void HeadlessPlatform::OpenUrl(const std::string& url) {
    spdlog::info("No window to open {}", url);
}

}  // namespace com::ostrune::fennicrest
