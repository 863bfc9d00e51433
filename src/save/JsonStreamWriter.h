#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/IJsonSerializer.h"
#include "save/JsonStreamError.h"
#include "save/JsonTextWriter.h"

namespace com::ostrune::fennicrest {

// Turns each request to write a named property into tokens on the text writer. A null name
// writes the value alone (array elements, the top-level value).
class JsonStreamWriter {
  public:
    explicit JsonStreamWriter(JsonTextWriter& js) : _js(js) {}

    JsonTextWriter& Js() { return _js; }

    void BeginObject();
    void EndObject();

    void Property(const char* name, int v);
    void Property(const char* name, double v);
    void Property(const char* name, bool v);
    void Property(const char* name, int64_t v);
    void Property(const char* name, const std::string& v);
    // Without this a string literal would pick the bool overload.
    void Property(const char* name, const char* v);
    template <typename E>
    requires std::is_enum_v<E>
    void Property(const char* name, E v) {
        Name(name);
        _js.WriteInteger(static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(v)));
    }
    // The name, then an object holding whatever v.OnSave writes.
    void Property(const char* name, IJsonSerializer& v);

    // A record, list of records or any tree, written as it stands (key order kept).
    void ObjectProperty(const char* name, const nlohmann::ordered_json& o);
    // A record with to_json for ordered_json (see save/JsonRecord.h).
    template <typename T>
    void ObjectProperty(const char* name, const T& record) {
        ObjectProperty(name, nlohmann::ordered_json(record));
    }

    void Array(const char* name, const std::vector<int>& list);
    void Array(const char* name, const std::vector<std::string>& list);

    // Elements are pointers (raw or smart) to serializers. Each element becomes an object:
    // whatever header(element) writes, then whatever the element's OnSave writes. The header
    // writes what the loading factory needs to create the element.
    template <typename List, typename Header>
    void Array(const char* name, const List& list, Header&& header) {
        Name(name);
        _js.WriteStartArray();
        for (const auto& element : list) {
            if (!element)
                throw JsonStreamError(std::string("null element in the list \"") +
                                      (name ? name : "") + "\"");
            auto& e = *element;
            _js.WriteStartObject();
            header(e);
            static_cast<IJsonSerializer&>(e).OnSave(*this);
            _js.WriteEndObject();
        }
        _js.WriteEndArray();
    }

  private:
    void Name(const char* name) {
        if (name) _js.WritePropertyName(name);
    }

    JsonTextWriter& _js;
};

}  // namespace com::ostrune::fennicrest
