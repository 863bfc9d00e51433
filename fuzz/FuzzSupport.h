#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace com::ostrune::fennicrest::fuzz {

// Silences the log (every rejected input would write a line) and loads the shipped tables into
// GameTables::Instance() once.
void Prepare();

// The shipped table texts by file name, read once.
const std::map<std::string, std::string>& ShippedTableTexts();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace com::ostrune::fennicrest::fuzz
