/*
 * Keeps integers and texts in two separate maps and mirrors them to an optional JSON file. Reads
 * are answered from memory alone, while a setter or DeleteAll changes the maps and then rewrites
 * the whole file through Flush. Loading goes the other way: AttachFile reads the file and ReadText
 * merges its keys into the maps. Failures to load or store are logged rather than thrown.
 */
#include "engine/Preferences.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/JsonLimits.h"

namespace com::ostrune::fennicrest {

Preferences& Preferences::Instance() {
    static Preferences instance;
    return instance;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = _ints.find(key);
    return it == _ints.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
    _ints[key] = value;
    Flush();
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _texts.find(key);
    return it == _texts.end() ? defaultValue : it->second;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    _texts[key] = value;
    Flush();
}

bool Preferences::HasKey(const std::string& key) const {
    // The maps do not share keys, so one name can hold an integer and a text at once; either
    // counts.
    return _ints.count(key) || _texts.count(key);
}

void Preferences::DeleteAll() {
    _ints.clear();
    _texts.clear();
    Flush();
}

void Preferences::AttachFile(const std::filesystem::path& file) {
    // Set before the read, so later changes are written even when there was no file to load.
    _file = file;
    const FileText read = ReadJsonFile(file);
    if (read.status == FileText::Status::Missing) return;
    if (!read.Read()) {
        spdlog::warn("Preferences in {} are unreadable, using defaults: {}", file.string(),
                     read.error);
        return;
    }
    ReadText(read.text, file.string());
}

void Preferences::ReadText(std::string_view text, const std::string& source) {
    try {
        if (std::string breach = JsonLimitsBreach(text); !breach.empty())
            throw std::runtime_error(breach);
        auto tree = nlohmann::json::parse(text);
        if (!tree.is_object()) throw std::runtime_error("not a JSON object");
        // Named copies: items() of a temporary walks a destroyed object.
        const auto ints = tree.value("int", nlohmann::json::object());
        // An absent section becomes an empty object, so a file with only "int" still loads.
        const auto texts = tree.value("text", nlohmann::json::object());
        std::map<std::string, int> readInts;
        std::map<std::string, std::string> readTexts;
        for (const auto& [k, v] : ints.items()) {
            // Only whole numbers in range: 1e300 would not convert.
            bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= INT32_MAX
                            : v.is_number_integer() && std::in_range<int>(v.get<int64_t>());
            // 2147483647 fits; 2147483648 parses as unsigned and exceeds INT32_MAX; -5 is signed
            // and goes through in_range; 3.0 is a float and is refused. One bad entry rejects the
            // whole text.
            if (!fits) throw std::runtime_error("\"" + k + "\" is not a 32-bit integer");
            readInts[k] = static_cast<int>(v.get<int64_t>());
        }
        for (const auto& [k, v] : texts.items()) {
            if (!v.is_string()) throw std::runtime_error("\"" + k + "\" is not a text");
            readTexts[k] = v.get<std::string>();
        }
        // Merged only after both sections passed, so a throw above leaves the maps untouched. Keys
        // the text lacks keep their present values.
        for (auto& [k, v] : readInts) _ints[k] = v;
        for (auto& [k, v] : readTexts) _texts[k] = std::move(v);
    } catch (const std::exception& e) {
        spdlog::warn("Preferences in {} are unreadable, using defaults: {}", source, e.what());
    }
}

void Preferences::Flush() const {
    if (!_file) return;
    nlohmann::json tree;
    tree["int"] = _ints;
    tree["text"] = _texts;
    // dump() throws on strings that are not valid UTF-8, so it belongs inside the try with the
    // write. After a failure the new value still stands in memory.
    try {
        WriteFileAtomically(*_file, tree.dump());
    } catch (const std::exception& e) {
        spdlog::error("Could not store preferences: {}", e.what());
    }
}

}  // namespace com::ostrune::fennicrest
