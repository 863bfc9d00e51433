#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/IJsonSerializer.h"
#include "save/JsonStreamError.h"
#include "save/JsonTokenReader.h"

namespace com::ostrune::fennicrest {

// Pulls the tokens of each property back in the order they were written. Names are consumed
// but never checked: a class's OnLoad must mirror its OnSave exactly. Typed reads accept only
// the token kind the writer produces and raise JsonStreamError otherwise.
class JsonStreamReader {
  public:
    explicit JsonStreamReader(JsonTokenReader& js) : _js(js) {}

    JsonTokenReader& Js() { return _js; }

    // Each consumes one token without looking at it.
    void BeginObject();
    void EndObject();

    void Property(const char* name, int& v);
    void Property(const char* name, double& v);
    void Property(const char* name, bool& v);
    void Property(const char* name, std::string& v);
    // Any number kind; a floating value is rounded to the nearest integer.
    void Property(const char* name, int64_t& v);
    template <typename E>
    requires std::is_enum_v<E>
    void Property(const char* name, E& v) {
        using U = std::underlying_type_t<E>;
        Name(name);
        int64_t raw = IntegerValue(name);
        if (!std::in_range<U>(raw)) OutOfRange(name, raw);
        v = static_cast<E>(static_cast<U>(raw));
    }
    // The start of an object, v.OnLoad, the end of the object.
    void Property(const char* name, IJsonSerializer& v);

    // One whole JSON value as a tree (keys in text order), for the caller to map.
    nlohmann::ordered_json ObjectProperty(const char* name);
    // One whole JSON value mapped into a fresh T by its from_json (see save/JsonRecord.h).
    template <typename T>
    T ObjectProperty(const char* name) {
        nlohmann::ordered_json tree = ObjectProperty(name);
        try {
            return tree.get<T>();
        } catch (const nlohmann::json::exception& e) {
            CannotMap(name, e.what());
        } catch (const JsonStreamError& e) {
            CannotMap(name, e.what());
        }
    }

    // Append to the list; callers reloading an existing list clear it first.
    void Array(const char* name, std::vector<int>& list);
    void Array(const char* name, std::vector<std::string>& list);

    // For each element: factory() reads the element's header properties and returns a new
    // element (a raw or smart pointer), whose OnLoad then reads the rest of the object.
    template <typename List, typename Factory>
    void Array(const char* name, List& list, Factory&& factory) {
        Name(name);
        _js.Read();
        while (_js.Read().Kind != JsonTokenReader::TokenKind::EndArray) {
            auto element = factory();
            if (!element)
                throw JsonStreamError(std::string("no element could be created for the list \"") +
                                      (name ? name : "") + "\" (token " +
                                      std::to_string(_js.Position()) + ")");
            static_cast<IJsonSerializer&>(*element).OnLoad(*this);
            _js.Read();
            list.push_back(std::move(element));
        }
    }

  private:
    void Name(const char* name) {
        if (name) _js.Read();
    }
    const JsonTokenReader::Token& Expect(const char* name, JsonTokenReader::TokenKind kind,
                                         const char* target);
    int64_t IntegerValue(const char* name);
    [[noreturn]] void OutOfRange(const char* name, int64_t raw);
    [[noreturn]] static void CannotMap(const char* name, const char* why);

    JsonTokenReader& _js;
};

}  // namespace com::ostrune::fennicrest
