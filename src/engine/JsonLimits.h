#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace com::ostrune::fennicrest {

// Deepest nesting of arrays and objects accepted wherever JSON is read (archive, tables,
// scenarios, preferences, layouts). No file of the game comes near it; a text nested far deeper
// would exhaust the stack of every recursive walk over its tree.
inline constexpr int MaxJsonDepth = 64;

// The byte offset of the first bracket that opens a level deeper than `maxDepth`, or none.
// Brackets inside strings do not count; the text need not be valid JSON.
std::optional<size_t> ExcessNestingAt(std::string_view text, int maxDepth = MaxJsonDepth);

}  // namespace com::ostrune::fennicrest
