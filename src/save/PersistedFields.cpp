#include "save/PersistedFields.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <spdlog/spdlog.h>

namespace com::ostrune::fennicrest {

namespace {

[[noreturn]] void WrongKind(const char* name, const char* kind, const nlohmann::ordered_json& v) {
    throw JsonStreamError("invalid cast: persisted field \"" + std::string(name) +
                          "\" is read as " + kind + " but the save holds " + v.dump());
}

// Counters that far out are damage: one more step would overflow them.
constexpr int64_t MaxCounter = 1'000'000'000;

void Assign(const char* name, int* field, const nlohmann::ordered_json& v) {
    if (!v.is_number_integer()) WrongKind(name, "an integer", v);
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(MaxCounter))
        WrongKind(name, "a counter within 1e9", v);
    int64_t raw = v.get<int64_t>();
    if (raw < -MaxCounter || raw > MaxCounter) WrongKind(name, "a counter within 1e9", v);
    *field = static_cast<int>(raw);
}

void Assign(const char* name, double* field, const nlohmann::ordered_json& v) {
    if (v.is_number()) {
        *field = v.get<double>();
        return;
    }
    // The writer's text for doubles without a number form.
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") {
            *field = std::nan("");
            return;
        }
        if (s == "Infinity" || s == "-Infinity") {
            *field = s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
            return;
        }
    }
    WrongKind(name, "a double", v);
}

void Assign(const char* name, bool* field, const nlohmann::ordered_json& v) {
    if (!v.is_boolean()) WrongKind(name, "a boolean", v);
    *field = v.get<bool>();
}

}  // namespace

void PersistFieldList::Add(const char* name, Target target) {
    for (const auto& f : _fields) {
        if (std::strcmp(f.Name, name) == 0)
            throw std::logic_error("persisted field \"" + std::string(name) + "\" listed twice");
    }
    if (_fields.empty()) _fields.reserve(8);  // one allocation for a whole class's list
    _fields.push_back({name, target});
}

namespace {
uint64_t Bits(const PersistFieldList::Target& t) {
    switch (t.index()) {
        case 0:
            return static_cast<uint32_t>(*std::get<0>(t));
        case 1: {
            uint64_t bits;
            std::memcpy(&bits, std::get<1>(t), sizeof bits);
            return bits;
        }
        default:
            return *std::get<2>(t) ? 1 : 0;
    }
}
}  // namespace

void PersistFieldList::Snapshot(uint64_t key, std::vector<uint64_t>& out) const {
    out.resize(_fields.size() + 1);
    out[0] = key;
    for (size_t i = 0; i < _fields.size(); ++i) out[i + 1] = Bits(_fields[i].Value);
}

bool PersistFieldList::Matches(uint64_t key, const std::vector<uint64_t>& snapshot) const {
    if (snapshot.size() != _fields.size() + 1 || snapshot[0] != key) return false;
    for (size_t i = 0; i < _fields.size(); ++i)
        if (snapshot[i + 1] != Bits(_fields[i].Value)) return false;
    return true;
}

void WriteFieldMap(JsonStreamWriter& w, const char* key, const PersistFieldList& fields) {
    if (key) w.Js().WritePropertyName(key);
    w.BeginObject();
    for (const auto& f : fields.Fields()) {
        std::visit([&](auto* field) { w.Property(f.Name, *field); }, f.Value);
    }
    w.EndObject();
}

void ReadFieldMap(JsonStreamReader& r, const char* key, PersistFieldList& fields) {
    nlohmann::ordered_json map = r.ObjectProperty(key);
    if (!map.is_object())
        throw JsonStreamError(std::string("invalid cast: the persisted-field map ") +
                              (key ? "\"" + std::string(key) + "\" " : "") +
                              "is not an object but " + map.dump());
    for (const auto& f : fields.Fields()) {
        auto it = map.find(f.Name);
        if (it == map.end()) {
            spdlog::error("err: persisted field \"{}\" is missing from the save", f.Name);
            throw JsonStreamError("persisted field \"" + std::string(f.Name) +
                                  "\" is missing from the save");
        }
        std::visit([&](auto* field) { Assign(f.Name, field, *it); }, f.Value);
    }
}

}  // namespace com::ostrune::fennicrest
