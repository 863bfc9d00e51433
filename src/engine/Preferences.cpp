#include "engine/Preferences.h"

#include <spdlog/spdlog.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"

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
    return _ints.count(key) || _texts.count(key);
}

void Preferences::DeleteAll() {
    _ints.clear();
    _texts.clear();
    Flush();
}

void Preferences::AttachFile(const std::filesystem::path& file) {
    _file = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    try {
        auto tree = nlohmann::json::parse(in);
        // Named copies: items() of a temporary walks a destroyed object.
        const auto ints = tree.value("int", nlohmann::json::object());
        const auto texts = tree.value("text", nlohmann::json::object());
        for (const auto& [k, v] : ints.items()) _ints[k] = v.get<int>();
        for (const auto& [k, v] : texts.items()) _texts[k] = v.get<std::string>();
    } catch (const std::exception& e) {
        spdlog::warn("Preferences in {} are unreadable, using defaults: {}", file.string(),
                     e.what());
    }
}

void Preferences::Flush() const {
    if (!_file) return;
    nlohmann::json tree;
    tree["int"] = _ints;
    tree["text"] = _texts;
    try {
        WriteFileAtomically(*_file, tree.dump());
    } catch (const std::exception& e) {
        spdlog::error("Could not store preferences: {}", e.what());
    }
}

}  // namespace com::ostrune::fennicrest
