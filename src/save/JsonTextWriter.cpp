/*
 * Builds compact JSON text by appending to the caller's buffer, with a stack of open containers
 * deciding whether a comma, a name or an error comes next. Values pass through BeforeValue, which
 * checks the place and adds an array comma, while in objects the comma comes with the name. Starts
 * push onto the stack and ends pop from it; once it is empty again the top-level value is done and
 * further values are refused. Strings and doubles are formatted by static helpers that do not
 * touch that state.
 */
#include "save/JsonTextWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "save/JsonStreamError.h"

namespace com::ostrune::fennicrest {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is malformed; the same
// table the parser checks against.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    auto cont = [&](size_t k, unsigned char lo, unsigned char hi) {
        return k < s.size() && at(k) >= lo && at(k) <= hi;
    };
    unsigned char c = at(i);
    if (c < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to
    // 0.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After 0xE0 a second byte under 0xA0 would be an overlong form, and after 0xED one over
        // 0x9F would be a surrogate; ED A0 80 therefore gives 0.
        unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
        unsigned char hi = c == 0xED ? 0x9F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // These bounds drop overlong forms after 0xF0 and code points above U+10FFFF after 0xF4.
        unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
        unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2, 0x80, 0xBF) && cont(i + 3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

std::string FormatDigits(double v, int precision) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, precision);
    std::string text(buf, res.ptr);
    for (char& ch : text) {
        if (ch == 'e') ch = 'E';
    }
    return text;
}

}  // namespace

std::string JsonTextWriter::FormatDouble(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Fifteen digits hide binary noise at the cost of the last bits: 0.1 + 0.2 is written as 0.3
    // and reads back as that slightly different double.
    std::string text = FormatDigits(v, 15);
    // Near the top of the range 15 digits can round past the largest double, which would not
    // parse back; those few values keep all their digits.
    if (std::fabs(v) > 1e308) {
        // The largest double, 1.7976931348623157E+308, becomes 1.79769313486232E+308 with 15
        // digits, which is out of range when read back, so the text is made again with 17.
        double back = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), back);
        if (res.ec == std::errc::result_out_of_range || std::isinf(back))
            text = FormatDigits(v, 17);
    }
    // 3.0 comes out of the formatter as 3 and gets its .0 here, while 1E+20 already reads as
    // floating.
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}

namespace {
// Plain printable ASCII needs no escaping: the common case of every key and most values.
bool IsPlainAscii(std::string_view v) {
    for (char ch : v) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
    }
    return true;
}
}  // namespace

void JsonTextWriter::AppendQuoted(std::string& out, std::string_view v) {
    if (IsPlainAscii(v)) {
        // One growth check and one copy: this writes every property name.
        const size_t at = out.size();
        // Room for the text and two quotes is made in one step. The resize may move the buffer, so
        // v must not point into out.
        out.resize(at + v.size() + 2);
        char* p = out.data() + at;
        *p = '"';
        std::memcpy(p + 1, v.data(), v.size());
        p[v.size() + 1] = '"';
        return;
    }
    out += QuoteString(v);
}

std::string JsonTextWriter::QuoteString(std::string_view v) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(v.size() + 2);
    out += '"';
    for (size_t i = 0; i < v.size();) {
        unsigned char c = static_cast<unsigned char>(v[i]);
        if (c >= 0x80) {
            size_t n = Utf8SequenceLength(v, i);
            if (n == 0) {
                // Only the bad byte is replaced and the scan moves on by one, so the next byte
                // gets its own test: C3 41 gives U+FFFD followed by A.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(v.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

// Each value and container start comes through here before its text is appended. An object member
// uses up the pending name, and its comma was already written with that name; an array element
// writes its own comma unless it is the first.
void JsonTextWriter::BeforeValue() {
    if (_open.empty()) {
        if (_topLevelDone) throw JsonStreamError("JSON writer: a second top-level value");
        return;
    }
    Container& top = _open.back();
    if (top.IsObject) {
        if (!_afterName)
            throw JsonStreamError("JSON writer: a value inside an object needs a name");
        _afterName = false;
        return;
    }
    if (!top.Empty) _out += ',';
    top.Empty = false;
}

void JsonTextWriter::WriteRaw(std::string_view text) {
    BeforeValue();
    _out.append(text);
    // Only a scalar at the top level finds the stack empty here; inside a container the closing
    // call marks the end.
    if (_open.empty()) _topLevelDone = true;
}

void JsonTextWriter::WriteStartObject() {
    BeforeValue();
    _out += '{';
    // Pushed after BeforeValue, which must judge the parent container and not this new one.
    _open.push_back({true, true});
}

void JsonTextWriter::WriteStartArray() {
    BeforeValue();
    _out += '[';
    _open.push_back({false, true});
}

void JsonTextWriter::WriteEndObject() {
    if (_open.empty() || !_open.back().IsObject)
        throw JsonStreamError("JSON writer: end of an object that is not open");
    if (_afterName) throw JsonStreamError("JSON writer: property name without a value");
    _open.pop_back();
    _out += '}';
    if (_open.empty()) _topLevelDone = true;
}

void JsonTextWriter::WriteEndArray() {
    if (_open.empty() || _open.back().IsObject)
        throw JsonStreamError("JSON writer: end of an array that is not open");
    _open.pop_back();
    _out += ']';
    if (_open.empty()) _topLevelDone = true;
}

void JsonTextWriter::WritePropertyName(std::string_view name) {
    if (_open.empty() || !_open.back().IsObject)
        throw JsonStreamError("JSON writer: property name \"" + std::string(name) +
                              "\" outside an object");
    if (_afterName)
        throw JsonStreamError("JSON writer: property name \"" + std::string(name) +
                              "\" where a value is due");
    Container& top = _open.back();
    if (!top.Empty) _out += ',';
    top.Empty = false;
    AppendQuoted(_out, name);
    _out += ':';
    _afterName = true;
}

void JsonTextWriter::WriteInteger(int64_t v) {
    // The longest int64_t text is 20 characters with its sign, so the buffer cannot be too small
    // and the error code needs no check.
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    WriteRaw(std::string_view(buf, static_cast<size_t>(end - buf)));
}

void JsonTextWriter::WriteUnsigned(uint64_t v) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    WriteRaw(std::string_view(buf, static_cast<size_t>(end - buf)));
}

void JsonTextWriter::WriteDouble(double v) {
    if (std::isfinite(v)) {
        WriteRaw(FormatDouble(v));
    } else {
        WriteString(FormatDouble(v));
    }
}

void JsonTextWriter::WriteBool(bool v) {
    WriteRaw(v ? "true" : "false");
}

void JsonTextWriter::WriteString(std::string_view v) {
    BeforeValue();
    AppendQuoted(_out, v);
    if (_open.empty()) _topLevelDone = true;
}

void JsonTextWriter::WriteNull() {
    WriteRaw("null");
}

// Walks the tree depth first through the public writes, so a tree placed inside an open container
// obeys the same comma and name checks as single values.
void JsonTextWriter::WriteValue(const nlohmann::ordered_json& v) {
    using value_t = nlohmann::ordered_json::value_t;
    switch (v.type()) {
        case value_t::null:
            WriteNull();
            break;
        case value_t::boolean:
            WriteBool(v.get<bool>());
            break;
        case value_t::number_integer:
            WriteInteger(v.get<int64_t>());
            break;
        case value_t::number_unsigned:
            WriteUnsigned(v.get<uint64_t>());
            break;
        case value_t::number_float:
            WriteDouble(v.get<double>());
            break;
        case value_t::string:
            WriteString(v.get_ref<const std::string&>());
            break;
        case value_t::array:
            WriteStartArray();
            for (const auto& element : v) WriteValue(element);
            WriteEndArray();
            break;
        case value_t::object:
            WriteStartObject();
            for (auto it = v.begin(); it != v.end(); ++it) {
                WritePropertyName(it.key());
                WriteValue(it.value());
            }
            WriteEndObject();
            break;
        default:
            throw JsonStreamError("JSON writer: binary or discarded values have no text form");
    }
}

}  // namespace com::ostrune::fennicrest
