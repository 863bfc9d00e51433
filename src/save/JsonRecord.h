#pragma once
#include <string>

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

#define FENNICREST_JSON_RECORD_FROM(field)                                     \
    if (auto it = nlohmann_json_j.find(#field); it != nlohmann_json_j.end()) { \
        it->get_to(nlohmann_json_t.field);                                     \
    }

namespace com::ostrune::fennicrest {

inline void JsonRecordRequireObject(const nlohmann::ordered_json& j, const char* type) {
    if (!j.is_object())
        throw JsonStreamError(std::string("a ") + type + " record is read from a " + j.type_name() +
                              " value");
}

}  // namespace com::ostrune::fennicrest
