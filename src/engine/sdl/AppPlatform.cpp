/*
 * Gives the game its platform services on SDL: data folder, device id, font lookup, links and the
 * quit flag. State lives in function-local statics reached through references, so a setter and a
 * later reader share one object without a global to initialise. A folder set through SetDataFolder
 * wins over SDL's own, and DeviceIdentifier follows whichever of the two is in force.
 */
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <optional>

#include "engine/App.h"
#include "engine/DeviceId.h"
#include "engine/Input.h"

namespace com::ostrune::fennicrest {

namespace {
std::optional<std::filesystem::path>& DataFolderOverride() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}
}  // namespace

// The main loop reads this once per frame.
bool& QuitRequested() {
    static bool requested = false;
    return requested;
}

void App::SetSpaceTarget(UiNode* node) {
    Input::Instance().SetSpaceTarget(node);
}

void App::SetEscapeHandler(std::function<void()> handler) {
    Input::Instance().SetEscapeHandler(std::move(handler));
}

void App::Quit() {
    QuitRequested() = true;
}

std::filesystem::path App::DataFolder() {
    if (DataFolderOverride()) return *DataFolderOverride();
    // Worked out once, on the first call made with no override in place, and reused after an
    // override is cleared.
    static std::filesystem::path folder = [] {
        if (char* path = SDL_GetPrefPath("ostrune", "fennicrest")) {
            std::filesystem::path p(path);
            // SDL allocates this string and the caller must free it; the path above already holds
            // its own copy.
            SDL_free(path);
            return p;
        }
        spdlog::warn("No pref folder ({}); keeping data in the working folder", SDL_GetError());
        return std::filesystem::current_path() / "fennicrest-data";
    }();
    // With an error_code, a folder that cannot be created does not throw, and the path is returned
    // regardless.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

void App::SetDataFolder(const std::filesystem::path& folder) {
    // An empty path clears the override, so DataFolder goes back to the SDL folder.
    if (folder.empty()) {
        DataFolderOverride().reset();
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    DataFolderOverride() = folder;
}

std::string App::VersionText() {
    return "1.0.0";
}

bool App::IsTablet() {
    return false;
}

std::string App::DeviceIdentifier() {
    // Read once per data folder: a test that moves the folder gets that folder's device.
    static std::filesystem::path folder;
    static std::string id;
    if (id.empty() || folder != DataFolder()) {
        folder = DataFolder();
        id = DeviceId::LoadOrCreate(folder);
    }
    return id;
}

void App::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        spdlog::warn("Could not open {}: {}", url, SDL_GetError());
    }
}

std::filesystem::path App::ResolveFontPath(const AppOptions& options, int* faceIndex) {
    std::error_code error;
    if (!options.fontPath.empty()) {
        // A negative fontIndex means no choice was made. Here that gives face 0; in the loop below
        // it gives the candidate's own face, so -1 on the Noto Sans collection yields 2, while an
        // explicit 0 yields 0.
        if (faceIndex) *faceIndex = options.fontIndex >= 0 ? options.fontIndex : 0;
        return options.fontPath;
    }
    struct Candidate {
        const char* path;
        int face;
    };
    // Face 2 of the Noto collection is Simplified Chinese.
    const Candidate candidates[] = {
#ifdef __EMSCRIPTEN__
        // The page packs the font cut down to the game's characters.
        {"/fonts/NotoSansCJKsc-Game.otf", 0},
#endif
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
        {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0},
        {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 2},
    };
    // Order is preference: the first file that exists wins.
    for (const auto& c : candidates) {
        if (std::filesystem::exists(c.path, error)) {
            if (faceIndex) *faceIndex = options.fontIndex >= 0 ? options.fontIndex : c.face;
            return c.path;
        }
    }
    if (faceIndex) *faceIndex = 0;
    // An empty path tells the caller no font was found; SdlFonts::Open then reports failure.
    return {};
}

}  // namespace com::ostrune::fennicrest
