#pragma once
#include <cstdint>
#include <cstring>
#include <utility>

#include "save/JsonTokenReader.h"

namespace com::ostrune::fennicrest {

// Reads a value in the one shape the archive writer gives it, straight from the tokens. Any
// other token (another key order, a missing or extra member, another kind) raises Mismatch; the
// caller then seeks back and reads the value the general way, which also names what is wrong.
class JsonTokenShape {
  public:
    struct Mismatch {};

    explicit JsonTokenShape(JsonTokenReader& js) : _js(js) {}

    void BeginObject() { Next(JsonTokenReader::TokenKind::StartObject); }
    void EndObject() { Next(JsonTokenReader::TokenKind::EndObject); }
    void BeginArray() { Next(JsonTokenReader::TokenKind::StartArray); }
    // True and the array's end consumed, or false before another element.
    bool ArrayEnds() {
        const auto* t = _js.Peek();
        if (!t) throw Mismatch{};
        if (t->Kind != JsonTokenReader::TokenKind::EndArray) return false;
        _js.Read();
        return true;
    }
    void Key(const char* name) {
        if (Next(JsonTokenReader::TokenKind::PropertyName).Text != name) throw Mismatch{};
    }
    int64_t Integer() { return Next(JsonTokenReader::TokenKind::Integer).IntValue; }
    // An integer token within the range of int.
    int Int() {
        int64_t v = Integer();
        if (!std::in_range<int>(v)) throw Mismatch{};
        return static_cast<int>(v);
    }
    // A number of either kind, as a tree's get<double>() gives it.
    double Number() {
        const auto& t = Take();
        if (t.Kind == JsonTokenReader::TokenKind::Float) return t.FloatValue;
        if (t.Kind == JsonTokenReader::TokenKind::Integer) return static_cast<double>(t.IntValue);
        throw Mismatch{};
    }
    bool Bool() { return Next(JsonTokenReader::TokenKind::Boolean).BoolValue; }
    // True and the null consumed, or false before another value.
    bool Null() {
        const auto* t = _js.Peek();
        if (!t) throw Mismatch{};
        if (t->Kind != JsonTokenReader::TokenKind::Null) return false;
        _js.Read();
        return true;
    }

  private:
    const JsonTokenReader::Token& Take() {
        if (_js.AtEnd()) throw Mismatch{};
        return _js.Read();
    }
    const JsonTokenReader::Token& Next(JsonTokenReader::TokenKind kind) {
        const auto& t = Take();
        if (t.Kind != kind) throw Mismatch{};
        return t;
    }

    JsonTokenReader& _js;
};

}  // namespace com::ostrune::fennicrest
