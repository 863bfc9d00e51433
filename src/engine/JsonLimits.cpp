/*
 * Bounds JSON text by size and bracket depth without parsing it. ReadJsonFile caps the bytes
 * during the read, then has JsonLimitsBreach check the text, size first and depth second. The
 * depth scan is a loop with a counter, so deep nesting costs it no stack.
 */
#include "engine/JsonLimits.h"

namespace com::ostrune::fennicrest {

// With maxDepth 1, "[[1]]" brings depth to 1 at offset 0 and 2 at offset 1, so 1 is returned.
std::optional<size_t> ExcessNestingAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) return i;
                break;
            case ']':
            case '}':
                // A stray closer must not push depth below zero, or later openers would be
                // undercounted.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

std::string JsonLimitsBreach(std::string_view text) {
    if (text.size() > MaxJsonBytes) return "larger than " + std::to_string(MaxJsonBytes) + " bytes";
    if (auto at = ExcessNestingAt(text))
        return "nested deeper than " + std::to_string(MaxJsonDepth) + " levels at byte " +
               std::to_string(*at);
    return {};
}

FileText ReadJsonFile(const std::filesystem::path& path) {
    FileText file = ReadRegularFile(path, MaxJsonBytes);
    if (!file.Read()) return file;
    if (std::string breach = JsonLimitsBreach(file.text); !breach.empty()) {
        file.status = FileText::Status::Failed;
        file.error = path.string() + " is " + breach;
        // A failed result carries only the reason, never the rejected text.
        file.text.clear();
    }
    return file;
}

}  // namespace com::ostrune::fennicrest
