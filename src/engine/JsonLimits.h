#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/RegularFile.h"

namespace com::ostrune::fennicrest {

// Deepest nesting of arrays and objects accepted wherever JSON is read (archive, tables,
// scenarios, preferences, layouts). No file of the game comes near it; a text nested far deeper
// would exhaust the stack of every recursive walk over its tree.
inline constexpr int MaxJsonDepth = 64;

// Largest JSON file read (archive, tables, settings, preferences, layouts, sprite atlases,
// documents). The archive of a long run is some tens of kilobytes, the tables together a
// hundred; a larger file is damage, and reading it whole could exhaust the memory.
inline constexpr size_t MaxJsonBytes = 16 << 20;

// The byte offset of the first bracket that opens a level deeper than `maxDepth`, or none.
// Brackets inside strings do not count; the text need not be valid JSON.
std::optional<size_t> ExcessNestingAt(std::string_view text, int maxDepth = MaxJsonDepth);

// Why `text` is beyond the limits above ("nested deeper than 64 levels at byte 12"), or empty.
std::string JsonLimitsBreach(std::string_view text);

// Reads a JSON file as every loader does: a regular file within the limits above. Missing, or
// Read with the text, or any other status with the reason in `error`.
FileText ReadJsonFile(const std::filesystem::path& path);

}  // namespace com::ostrune::fennicrest
