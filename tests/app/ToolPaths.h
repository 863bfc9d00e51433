#pragma once
#include <string>

namespace com::ostrune::fennicrest::testing {

// The executables the integration tests start. Defined in one source only (their paths are in
// the build folder), so the compiler cache keeps the other objects.
std::string SimPath();
std::string VerifyPath();

}  // namespace com::ostrune::fennicrest::testing
