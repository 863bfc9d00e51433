/*
 * Answers the host's platform questions on the desktop through one shared instance, using SDL for
 * the data folder and for opening addresses.
 */
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace com::ostrune::fennicrest {

SdlPlatform& SdlPlatform::Instance() {
    static SdlPlatform platform;
    return platform;
}

std::filesystem::path SdlPlatform::DefaultDataFolder() {
    // The path is chosen once, on the first call; the folder is created on each call if it is
    // absent.
    static std::filesystem::path folder = [] {
        if (char* path = SDL_GetPrefPath("ostrune", "fennicrest")) {
            std::filesystem::path p(path);
            // SDL hands over ownership of the string, so it is freed once copied.
            SDL_free(path);
            return p;
        }
        spdlog::warn("No pref folder ({}); keeping data in the working folder", SDL_GetError());
        return std::filesystem::current_path() / "fennicrest-data";
    }();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::string SdlPlatform::VersionText() {
    return "1.0.0";
}

bool SdlPlatform::IsTablet() {
    return false;
}

void SdlPlatform::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        spdlog::warn("Could not open {}: {}", url, SDL_GetError());
    }
}

}  // namespace com::ostrune::fennicrest
