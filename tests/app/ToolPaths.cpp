/*
 * Both paths are macros fixed at compile time, not searched for at run time.
 */
#include "app/ToolPaths.h"

namespace com::ostrune::fennicrest::testing {

std::string SimPath() {
    return FENNICREST_SIM_PATH;
}

std::string VerifyPath() {
    return FENNICREST_VERIFY_PATH;
}

}  // namespace com::ostrune::fennicrest::testing
