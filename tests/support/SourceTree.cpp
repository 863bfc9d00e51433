/*
 * Derives the source tree from the assets folder path compiled in as FENNICREST_ASSETS_DIR.
 */
#include "support/SourceTree.h"

namespace com::ostrune::fennicrest::testing {

std::filesystem::path SourceTree() {
    return std::filesystem::path(FENNICREST_ASSETS_DIR).parent_path();
}

}  // namespace com::ostrune::fennicrest::testing
