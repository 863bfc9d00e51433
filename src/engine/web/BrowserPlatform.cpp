/*
 * Answers the engine's platform questions for a game running in a web page; built without
 * Emscripten, opening an address does nothing.
 */
#include "engine/web/BrowserPlatform.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <spdlog/spdlog.h>
#endif

namespace com::ostrune::fennicrest {

std::filesystem::path BrowserPlatform::DefaultDataFolder() {
    std::filesystem::path folder = "/libsdl/ostrune/fennicrest/";
    std::error_code error;
    // Passing the error code keeps a filesystem failure from throwing; the path is returned either
    // way.
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::string BrowserPlatform::VersionText() {
    return "1.0.0";
}

bool BrowserPlatform::IsTablet() {
    return false;
}

void BrowserPlatform::OpenUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // SDL's browser port opens it in a new tab.
    if (SDL_OpenURL(url.c_str()) != 0) spdlog::warn("Could not open {}: {}", url, SDL_GetError());
#else
    (void)url;
#endif
}

}  // namespace com::ostrune::fennicrest
