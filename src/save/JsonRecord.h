#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/JsonStreamError.h"

// Maps a plain record to and from an ordered JSON tree by its public field names, for
// JsonStreamWriter::ObjectProperty and JsonStreamReader::ObjectProperty<T>. List the fields in
// declaration order: the save keeps that order. Reading matches by key; members missing from
// the save leave the field as a fresh record has it, unknown members are ignored, and a value
// that is not an object raises JsonStreamError.
//
// nlohmann's own NLOHMANN_DEFINE_TYPE_* macros map to nlohmann::json, whose objects sort their
// keys, so they would not keep declaration order.
//
// Use at namespace scope, in the record's namespace:
//     FENNICREST_JSON_RECORD(ArchiveManager::BookedSymbol, id, visit)
#define FENNICREST_JSON_RECORD(Type, ...)                                                         \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        nlohmann_json_j = nlohmann::ordered_json::object();                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
    }                                                                                             \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
        ::com::ostrune::fennicrest::JsonRecordRequireObject(nlohmann_json_j, #Type);              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(FENNICREST_JSON_RECORD_FROM, __VA_ARGS__))       \
    }

#define FENNICREST_JSON_RECORD_FROM(field) \
    ::com::ostrune::fennicrest::JsonRecordRead(nlohmann_json_j, #field, nlohmann_json_t.field);

namespace com::ostrune::fennicrest {

inline void JsonRecordRequireObject(const nlohmann::ordered_json& j, const char* type) {
    if (!j.is_object())
        throw JsonStreamError(std::string("a ") + type + " record is read from a " + j.type_name() +
                              " value");
}

// Strict conversions of one stored value, named `field` in errors: an integer field takes only
// an integer token in its range (1e300 is refused, not converted), a double any number, a boolean
// only true or false. A wrong value raises JsonStreamError.
void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, int& out);
void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, double& out);
void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, bool& out);
void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, std::string& out);
template <class T>
void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, std::vector<T>& out);
// Records: their own from_json, with a library error turned into a named one.
template <class T>
void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, T& out) {
    try {
        from_json(v, out);
    } catch (const nlohmann::json::exception& e) {
        throw JsonStreamError(std::string("invalid cast: \"") + field + "\" " + e.what());
    }
}
template <class T>
void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, std::vector<T>& out) {
    if (!v.is_array())
        throw JsonStreamError(std::string("invalid cast: \"") + field + "\" holds a " +
                              v.type_name() + ", not an array");
    out.clear();
    out.reserve(v.size());
    for (const auto& e : v) JsonStrictGet(e, field, out.emplace_back());
}

// The member `key` of a record into `out`; absent or null keeps `out`.
template <class T>
void JsonRecordRead(const nlohmann::ordered_json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) JsonStrictGet(*it, key, out);
}
// An optional member: absent or null resets it.
template <class T>
void JsonRecordRead(const nlohmann::ordered_json& j, const char* key, std::optional<T>& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        out.reset();
        return;
    }
    T value{};
    JsonStrictGet(*it, key, value);
    out = std::move(value);
}

// The tree sides of a record's field walk (`Fields(record, io)`), whose stream sides are
// JsonStreamWriter and JsonStreamReader: the writer puts each field under its name in list
// order, the reader reads each by name as JsonRecordRead does.
class JsonRecordTreeWriter {
  public:
    explicit JsonRecordTreeWriter(nlohmann::ordered_json& j) : _j(j) {
        _j = nlohmann::ordered_json::object();
    }
    template <class T>
    void Property(const char* name, const T& v) {
        _j[name] = v;
    }

  private:
    nlohmann::ordered_json& _j;
};

class JsonRecordTreeReader {
  public:
    explicit JsonRecordTreeReader(const nlohmann::ordered_json& j) : _j(j) {}
    template <class T>
    void Property(const char* name, T& v) {
        JsonRecordRead(_j, name, v);
    }

  private:
    const nlohmann::ordered_json& _j;
};

}  // namespace com::ostrune::fennicrest
