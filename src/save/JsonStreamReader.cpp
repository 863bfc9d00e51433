/*
 * Turns the tokens of a save back into typed values, moving forward only. Each named read calls
 * Name first and then takes the value's tokens, so callers ask for properties in the order they
 * were written. A value of the wrong kind or range throws JsonStreamError with the property's
 * name, and the single-value reads assign their target only after the check. ObjectProperty
 * instead gathers a whole value into a JSON tree for records to map.
 */
#include "save/JsonStreamReader.h"

#include <cmath>

namespace com::ostrune::fennicrest {

using TokenKind = JsonTokenReader::TokenKind;
using Token = JsonTokenReader::Token;

namespace {

// A null name stands for a value without a property name, so messages say "value".
std::string Label(const char* name) {
    return name ? "\"" + std::string(name) + "\"" : "value";
}

// Start tokens give an empty container; ObjectProperty fills it from the tokens that follow.
nlohmann::ordered_json ScalarOf(const Token& t) {
    switch (t.Kind) {
        case TokenKind::Integer:
            return t.IntValue;
        case TokenKind::Float:
            return t.FloatValue;
        case TokenKind::String:
            return t.Text;
        case TokenKind::Boolean:
            return t.BoolValue;
        case TokenKind::Null:
            return nullptr;
        case TokenKind::StartObject:
            return nlohmann::ordered_json::object();
        case TokenKind::StartArray:
            return nlohmann::ordered_json::array();
        default:
            return nlohmann::ordered_json();
    }
}

bool IsStart(const Token& t) {
    return t.Kind == TokenKind::StartObject || t.Kind == TokenKind::StartArray;
}

// The strings the writer uses for doubles that have no JSON number form.
bool NonFiniteDouble(const Token& t, double& v) {
    if (t.Kind != TokenKind::String) return false;
    if (t.Text == "NaN") {
        v = std::nan("");
    } else if (t.Text == "Infinity") {
        v = HUGE_VAL;
    } else if (t.Text == "-Infinity") {
        v = -HUGE_VAL;
    } else {
        return false;
    }
    return true;
}

}  // namespace

const Token& JsonStreamReader::Expect(const char* name, TokenKind kind, const char* target) {
    // Taken before the read, so the error gives the index of the offending token and not of the
    // one after it.
    size_t at = _js.Position();
    const Token& t = _js.Read();
    if (t.Kind != kind)
        throw JsonStreamError("invalid cast: " + Label(name) + " is read as " + target +
                              " but the save holds a " + JsonTokenReader::KindName(t.Kind) +
                              " (token " + std::to_string(at) + ")");
    return t;
}

int64_t JsonStreamReader::IntegerValue(const char* name) {
    return Expect(name, TokenKind::Integer, "an integer").IntValue;
}

void JsonStreamReader::OutOfRange(const char* name, int64_t raw) {
    throw JsonStreamError("invalid cast: " + Label(name) + " holds " + std::to_string(raw) +
                          ", out of range for its type (token " +
                          std::to_string(_js.Position() - 1) + ")");
}

void JsonStreamReader::CannotMap(const char* name, const char* why) {
    throw JsonStreamError("invalid cast: " + Label(name) + " cannot be mapped: " + why);
}

void JsonStreamReader::BeginObject() {
    _js.Read();
}

void JsonStreamReader::EndObject() {
    _js.Read();
}

void JsonStreamReader::Property(const char* name, int& v) {
    Name(name);
    int64_t raw = IntegerValue(name);
    if (!std::in_range<int>(raw)) OutOfRange(name, raw);
    v = static_cast<int>(raw);
}

void JsonStreamReader::Property(const char* name, double& v) {
    Name(name);
    size_t at = _js.Position();
    const Token& t = _js.Read();
    // An integer token is refused: 5.0 loads, 5 does not. The strings for NaN and the infinities
    // are the one other form accepted.
    if (t.Kind == TokenKind::Float) {
        v = t.FloatValue;
        return;
    }
    if (NonFiniteDouble(t, v)) return;
    throw JsonStreamError(
        "invalid cast: " + Label(name) + " is read as a double but the save holds a " +
        JsonTokenReader::KindName(t.Kind) + " (token " + std::to_string(at) + ")" +
        (t.Kind == TokenKind::Integer ? "; doubles are written with a '.'" : ""));
}

void JsonStreamReader::Property(const char* name, bool& v) {
    Name(name);
    v = Expect(name, TokenKind::Boolean, "a boolean").BoolValue;
}

void JsonStreamReader::Property(const char* name, std::string& v) {
    Name(name);
    v = Expect(name, TokenKind::String, "a string").Text;
}

void JsonStreamReader::Property(const char* name, int64_t& v) {
    Name(name);
    size_t at = _js.Position();
    const Token& t = _js.Read();
    if (t.Kind == TokenKind::Integer) {
        v = t.IntValue;
        return;
    }
    // 2^63 is exact as a double; every finite double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (t.Kind == TokenKind::Float) {
        // A float token is rounded to a whole number first; in the default rounding mode ties go
        // to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
        double r = std::nearbyint(t.FloatValue);
        // The range is half open: -2^63 fits in an int64_t but 2^63 does not, and casting a double
        // outside the range is undefined behaviour. NaN fails both comparisons.
        if (r >= -limit && r < limit) {
            v = static_cast<int64_t>(r);
            return;
        }
    }
    throw JsonStreamError(
        "invalid cast: " + Label(name) + " is read as a 64-bit integer but the save holds a " +
        JsonTokenReader::KindName(t.Kind) + (t.Kind == TokenKind::Float ? " out of range" : "") +
        " (token " + std::to_string(at) + ")");
}

void JsonStreamReader::Property(const char* name, IJsonSerializer& v) {
    Name(name);
    // This read and the one after OnLoad take the object's opening and closing tokens. OnLoad must
    // therefore consume exactly its own properties: with one left over, the last read would take
    // that property's name instead of the closing token.
    _js.Read();
    v.OnLoad(*this);
    _js.Read();
}

nlohmann::ordered_json JsonStreamReader::ObjectProperty(const char* name) {
    Name(name);
    size_t at = _js.Position();
    const Token& first = _js.Read();
    // These kinds cannot begin a value. Any scalar, null included, is returned at once below; only
    // an object or array enters the loop.
    if (first.Kind == TokenKind::PropertyName || first.Kind == TokenKind::EndObject ||
        first.Kind == TokenKind::EndArray)
        throw JsonStreamError(
            "invalid cast: " + Label(name) + " is read as a whole value but the save holds a " +
            JsonTokenReader::KindName(first.Kind) + " (token " + std::to_string(at) + ")");
    nlohmann::ordered_json root = ScalarOf(first);
    if (!IsStart(first)) return root;

    // Iterative, so a deeply nested save cannot exhaust the call stack. A parent is not
    // touched while its child is open, so the pointers stay valid.
    std::vector<nlohmann::ordered_json*> open{&root};
    // The last entry is the innermost open container. For {"a":[1,2]} the root is open, "a" gets
    // an empty array that is pushed, 1 and 2 are appended to it, then "]" and "}" each pop one
    // entry and the loop ends.
    while (!open.empty()) {
        nlohmann::ordered_json& top = *open.back();
        const Token& t = _js.Read();
        if (t.Kind == TokenKind::EndObject || t.Kind == TokenKind::EndArray) {
            open.pop_back();
            continue;
        }
        nlohmann::ordered_json* slot;
        const Token* value = &t;
        if (top.is_object()) {
            // The parser guarantees a name here; a repeated key keeps the last value.
            slot = &top[t.Text];
            value = &_js.Read();
        } else {
            // A null placeholder is appended first, so that the element has an address inside its
            // parent; a nested container is then filled in place and never copied.
            top.push_back(nullptr);
            slot = &top.back();
        }
        *slot = ScalarOf(*value);
        if (IsStart(*value)) open.push_back(slot);
    }
    return root;
}

// Elements are appended to what the list already holds, so pass an empty list to get just the
// saved ones. If an element is refused, those before it stay in the list.
void JsonStreamReader::Array(const char* name, std::vector<int>& list) {
    Name(name);
    _js.Read();
    // Peek leaves the closing token for the read after the loop, so an empty array adds nothing
    // and still ends in the right place.
    while (const Token* next = _js.Peek()) {
        if (next->Kind == TokenKind::EndArray) break;
        int64_t raw = IntegerValue(name);
        if (!std::in_range<int>(raw)) OutOfRange(name, raw);
        list.push_back(static_cast<int>(raw));
    }
    _js.Read();
}

void JsonStreamReader::Array(const char* name, std::vector<std::string>& list) {
    Name(name);
    _js.Read();
    while (const Token* next = _js.Peek()) {
        if (next->Kind == TokenKind::EndArray) break;
        list.push_back(Expect(name, TokenKind::String, "a string").Text);
    }
    _js.Read();
}

}  // namespace com::ostrune::fennicrest
