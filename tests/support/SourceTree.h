#pragma once
#include <filesystem>

namespace com::ostrune::fennicrest::testing {

// The clone the tests were built from (assets/, fuzz/corpus/). Its path reaches one source
// only, so the compiler cache serves every other test object to a clone at another path.
std::filesystem::path SourceTree();

}  // namespace com::ostrune::fennicrest::testing
