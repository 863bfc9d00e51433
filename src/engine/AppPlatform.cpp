// The parts of App that need no window, so code and tests without SDL link them too.
#include "engine/App.h"
#include "engine/Input.h"

namespace com::ostrune::fennicrest {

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

std::filesystem::path App::ResolveFontPath(const AppOptions& options, int* faceIndex) {
    std::error_code error;
    if (!options.fontPath.empty()) {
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
    for (const auto& c : candidates) {
        if (std::filesystem::exists(c.path, error)) {
            if (faceIndex) *faceIndex = options.fontIndex >= 0 ? options.fontIndex : c.face;
            return c.path;
        }
    }
    if (faceIndex) *faceIndex = 0;
    return {};
}

}  // namespace com::ostrune::fennicrest
