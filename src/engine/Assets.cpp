/*
 * Answers where the assets lie: a folder set at run time wins, otherwise a built-in one that is
 * worked out once and then kept. AssetsDir looks at the override on each call, so a change shows
 * at the next call.
 */
#include "engine/Assets.h"

#include <optional>
#include <system_error>

namespace com::ostrune::fennicrest {

namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
int generation = 0;

// An installed game (cmake --install) keeps its assets in share/ beside bin/; a build runs from
// the clone's.
std::filesystem::path BuiltInDir() {
    static const std::filesystem::path dir = [] {
        std::error_code error;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            auto installed = exe.parent_path().parent_path() / "share" / "fennicrest" / "assets";
            if (std::filesystem::is_directory(installed / "Tables", error)) return installed;
        }
        // Reached when /proc gives no answer or share/ holds no Tables folder.
        return std::filesystem::path(FENNICREST_ASSETS_DIR);
    }();
    return dir;
}
}  // namespace

std::filesystem::path AssetsDir() {
    return Override() ? *Override() : BuiltInDir();
}

int AssetsGeneration() {
    return generation;
}

void SetAssetsDir(const std::filesystem::path& dir) {
    // Counted even when the same folder is set again, so that too makes caches reload.
    ++generation;
    if (dir.empty()) {
        Override().reset();
    } else {
        Override() = dir;
    }
}

}  // namespace com::ostrune::fennicrest
