/*
 * Writes the fields a class has listed as one JSON object and reads such an object back through
 * the stored pointers. Reading first goes over the bare tokens, checking every field before
 * assigning one; if that declines, the reader seeks back and the same map is read as a tree, which
 * assigns or throws. The two ways must accept the same values, so a change to Assign needs its
 * match in Fits and Take. Snapshots reduce the fields to 64-bit words, by which KeptFieldText
 * decides whether its text must be rendered again.
 */
#include "save/PersistedFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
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
    // Checked while still unsigned: 18446744073709551615 would turn into -1 in the int64_t
    // conversion below and pass the range test.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(MaxCounter))
        WrongKind(name, "a counter within 1e9", v);
    int64_t raw = v.get<int64_t>();
    if (raw < -MaxCounter || raw > MaxCounter) WrongKind(name, "a counter within 1e9", v);
    *field = static_cast<int>(raw);
}

// Integers are taken too, so a saved 3 loads as 3.0; of the strings, just the three spellings
// below are accepted.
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

// Names are compared by text, not by address, and the check runs before the insertion, so a
// refused name leaves the list as it was.
void PersistFieldList::Add(const char* name, Target target) {
    for (const auto& f : _fields) {
        if (std::strcmp(f.Name, name) == 0)
            throw std::logic_error("persisted field \"" + std::string(name) + "\" listed twice");
    }
    if (_fields.empty()) _fields.reserve(8);  // one allocation for a whole class's list
    _fields.push_back({name, target});
}

namespace {
// The case numbers follow the order of the alternatives in Target, so reordering the variant means
// reordering these.
uint64_t Bits(const PersistFieldList::Target& t) {
    switch (t.index()) {
        case 0:
            // Through uint32_t there is no sign extension: -1 becomes 4294967295.
            return static_cast<uint32_t>(*std::get<0>(t));
        case 1: {
            uint64_t bits;
            // Copying the raw bits lets an unchanged NaN equal itself, which == would deny, and
            // tells 0.0 from -0.0.
            std::memcpy(&bits, std::get<1>(t), sizeof bits);
            return bits;
        }
        default:
            return *std::get<2>(t) ? 1 : 0;
    }
}
}  // namespace

// The key takes slot 0 and field i takes slot i + 1, so three fields give four words.
void PersistFieldList::Snapshot(uint64_t key, std::vector<uint64_t>& out) const {
    out.resize(_fields.size() + 1);
    out[0] = key;
    for (size_t i = 0; i < _fields.size(); ++i) out[i + 1] = Bits(_fields[i].Value);
}

bool PersistFieldList::Matches(uint64_t key, const std::vector<uint64_t>& snapshot) const {
    // The size is tested first: it is at least 1 when it matches, so reading snapshot[0] is within
    // bounds even for a vector never filled.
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

namespace {

// The map as a tree, each listed field looked up by name: the reading every map falls back to.
void ReadFieldTree(JsonStreamReader& r, const char* key, PersistFieldList& fields) {
    nlohmann::ordered_json map = r.ObjectProperty(key);
    if (!map.is_object())
        throw JsonStreamError(std::string("invalid cast: the persisted-field map ") +
                              (key ? "\"" + std::string(key) + "\" " : "") +
                              "is not an object but " + map.dump());
    // Fields are assigned one by one as they are found, so an exception at the third leaves the
    // first two already overwritten.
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

using Token = JsonTokenReader::Token;
using TokenKind = JsonTokenReader::TokenKind;

// Whether the token is a value the tree reading would assign without complaint.
bool Fits(int*, const Token& t) {
    // The pointer only selects the overload. The limits are those of Assign: 1000000000 fits,
    // while 1000000001 sends the map to the tree reading.
    return t.Kind == TokenKind::Integer && t.IntValue >= -MaxCounter && t.IntValue <= MaxCounter;
}
bool Fits(double*, const Token& t) {
    return t.Kind == TokenKind::Integer || t.Kind == TokenKind::Float ||
           (t.Kind == TokenKind::String &&
            (t.Text == "NaN" || t.Text == "Infinity" || t.Text == "-Infinity"));
}
bool Fits(bool*, const Token& t) {
    return t.Kind == TokenKind::Boolean;
}
void Take(int* field, const Token& t) {
    *field = static_cast<int>(t.IntValue);
}
// Relies on Fits having passed: a token that is no number is then one of the three texts, and a
// leading '-' can only mean -Infinity.
void Take(double* field, const Token& t) {
    if (t.Kind == TokenKind::Integer)
        *field = static_cast<double>(t.IntValue);
    else if (t.Kind == TokenKind::Float)
        *field = t.FloatValue;
    else
        *field = t.Text == "NaN" ? std::nan("") : t.Text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
}
void Take(bool* field, const Token& t) {
    *field = t.BoolValue;
}

// Steps over one whole value.
void SkipValue(JsonTokenReader& js) {
    // A plain value ends the loop after one token. For {"a":[1]} the depth runs 1, 1, 2, 2, 1, 0,
    // and the closing brace is the last token read.
    int depth = 0;
    do {
        TokenKind k = js.Read().Kind;
        if (k == TokenKind::StartObject || k == TokenKind::StartArray) ++depth;
        if (k == TokenKind::EndObject || k == TokenKind::EndArray) --depth;
    } while (depth > 0);
}

// The map read straight from its tokens: the last value of each listed name is assigned. False,
// with nothing assigned, when the map is anything but an object holding a fitting value for
// every listed field; the tree reading then says what is wrong.
bool ReadFieldTokens(JsonTokenReader& js, PersistFieldList& fields) {
    const auto& list = fields.Fields();
    constexpr size_t Unseen = static_cast<size_t>(-1);
    size_t at[32];
    // Positions are kept in a fixed array on the stack; a list of more than 32 fields goes to the
    // tree reading instead.
    if (list.size() > std::size(at)) return false;
    std::fill_n(at, list.size(), Unseen);
    try {
        if (js.Read().Kind != TokenKind::StartObject) return false;
        while (true) {
            // The name must be compared before SkipValue reads on. Position() then stands at the
            // value, and a repeated name overwrites the earlier position.
            const Token& t = js.Read();
            if (t.Kind == TokenKind::EndObject) break;
            for (size_t i = 0; i < list.size(); ++i)
                if (t.Text == list[i].Name) at[i] = js.Position();
            SkipValue(js);
        }
    } catch (const JsonStreamError&) {
        return false;
    }
    // A separate pass over all fields before the first Take is what keeps a refused map from being
    // half assigned.
    for (size_t i = 0; i < list.size(); ++i) {
        if (at[i] == Unseen) return false;
        const Token& v = js.At(at[i]);
        if (!std::visit([&](auto* field) { return Fits(field, v); }, list[i].Value)) return false;
    }
    for (size_t i = 0; i < list.size(); ++i)
        std::visit([&](auto* field) { Take(field, js.At(at[i])); }, list[i].Value);
    return true;
}

}  // namespace

void ReadFieldMap(JsonStreamReader& r, const char* key, PersistFieldList& fields) {
    // Remembered before the key token, because the tree reading is given the key as well and has
    // to start in front of it.
    const size_t start = r.Js().Position();
    if (key) r.Js().Read();
    if (ReadFieldTokens(r.Js(), fields)) return;
    r.Js().Seek(start);
    ReadFieldTree(r, key, fields);
}

}  // namespace com::ostrune::fennicrest
