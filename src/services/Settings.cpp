/*
 * Merges the data folder's overrides over the shipped defaults into one JSON object and answers
 * typed lookups from it. Load replaces the whole object, so a reload also drops overrides that
 * have since been removed. The getters look at top-level keys and return the fallback when a key
 * is missing or holds another kind of value.
 */
#include "services/Settings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

#include "engine/Assets.h"
#include "engine/HostPlatform.h"
#include "engine/JsonLimits.h"

namespace com::ostrune::fennicrest {

namespace {

using Json = nlohmann::json;

// The file's top-level object; none when missing or not an object (`quietIfMissing`: no log).
std::optional<Json> ReadObject(const std::filesystem::path& path, bool quietIfMissing) {
    // Nested too deep, the merge below would exhaust the stack; a FIFO would hang the start.
    const FileText file = ReadJsonFile(path);
    if (file.status == FileText::Status::Missing) {
        // Having no override file is normal, so only a missing defaults file is reported.
        if (!quietIfMissing) spdlog::error("Settings file {} is missing", path.string());
        return std::nullopt;
    }
    if (!file.Read()) {
        spdlog::warn("Settings file cannot be read; ignored: {}", file.error);
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    Json values = Json::parse(file.text, nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        spdlog::warn("Settings file {} is not a JSON object; ignored", path.string());
        return std::nullopt;
    }
    return values;
}

// The JSON library gives integers and floats different types, so without the first test 2.5 could
// not replace a default of 30.
bool SameKind(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

// Overrides `base` key by key; objects merge deeper, a value of another kind is skipped.
void Overlay(Json& base, const Json& over, const std::string& where) {
    for (const auto& [key, value] : over.items()) {
        auto it = base.find(key);
        if (it == base.end()) {
            // A key the defaults lack is added as it stands, with no kind to check against.
            base[key] = value;
        } else if (!SameKind(*it, value)) {
            spdlog::warn("Setting {}{} has the wrong kind of value; kept the default", where, key);
        } else if (value.is_object()) {
            // The path grows for the warnings: a bad key b inside a is reported as a.b.
            Overlay(*it, value, where + key + ".");
        } else {
            *it = value;
        }
    }
}

}  // namespace

Settings& Settings::Instance() {
    static Settings settings = [] {
        Settings loaded;
        loaded.Reload();
        return loaded;
    }();
    return settings;
}

std::filesystem::path Settings::DefaultsFile() {
    return AssetsDir() / "settings.json";
}

std::filesystem::path Settings::OverrideFile() {
    return HostPlatform::DataFolder() / "settings.json";
}

void Settings::Load(const std::filesystem::path& defaults, const std::filesystem::path& overrides) {
    // Without usable defaults an empty object stands in, so overrides still apply and lookups
    // still work.
    _values = ReadObject(defaults, false).value_or(Json::object());
    if (auto over = ReadObject(overrides, true)) Overlay(_values, *over, "");
}

void Settings::Reload() {
    Load(DefaultsFile(), OverrideFile());
}

std::string Settings::GetString(std::string_view key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it != _values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double Settings::GetNumber(std::string_view key, double fallback) const {
    auto it = _values.find(key);
    return it != _values.end() && it->is_number() ? it->get<double>() : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    auto it = _values.find(key);
    return it != _values.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

double Settings::RequestTimeLimitSeconds() const {
    const double seconds = GetNumber("requestTimeLimitSeconds", DefaultTimeLimitSeconds);
    // Written as a negation so that NaN would also get the default, as 0 and -5 do; large values
    // are capped below.
    if (!(seconds > 0)) return DefaultTimeLimitSeconds;
    return std::min(seconds, MaxTimeLimitSeconds);
}

std::vector<PolicyLink> Settings::PolicyLinks() const {
    std::vector<PolicyLink> links;
    auto it = _values.find("policyLinks");
    if (it == _values.end() || !it->is_object()) return links;
    for (const auto& [id, url] : it->items()) {
        if (url.is_string()) links.push_back({id, url.get<std::string>()});
    }
    return links;
}

std::string Settings::PolicyLinkUrl(std::string_view id) const {
    // The loop keeps the temporary list alive, and the url is returned as a copy; an unknown id
    // gives an empty string.
    for (auto& link : PolicyLinks()) {
        if (link.id == id) return link.url;
    }
    return {};
}

}  // namespace com::ostrune::fennicrest
