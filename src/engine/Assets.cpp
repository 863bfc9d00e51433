/*
 * Holds an optional override of the compiled-in assets folder, and a counter by which caches
 * notice that it was set.
 */
#include "engine/Assets.h"

#include <optional>

namespace com::ostrune::fennicrest {

namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
int generation = 0;
}  // namespace

std::filesystem::path AssetsDir() {
    return Override() ? *Override() : std::filesystem::path(FENNICREST_ASSETS_DIR);
}

int AssetsGeneration() {
    return generation;
}

void SetAssetsDir(const std::filesystem::path& dir) {
    // Counts each call, even one that sets the same folder again.
    ++generation;
    if (dir.empty()) {
        Override().reset();
    } else {
        Override() = dir;
    }
}

}  // namespace com::ostrune::fennicrest
