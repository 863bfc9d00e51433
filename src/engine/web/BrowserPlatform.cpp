#include "engine/web/BrowserPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, fennicrest_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank"); });
#endif

namespace com::ostrune::fennicrest {

std::filesystem::path BrowserPlatform::DefaultDataFolder() {
    std::filesystem::path folder = "/libsdl/ostrune/fennicrest/";
    std::error_code error;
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
    fennicrest_open_url(url.c_str());
#else
    (void)url;
#endif
}

}  // namespace com::ostrune::fennicrest
