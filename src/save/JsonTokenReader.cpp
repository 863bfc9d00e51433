/*
 * Cuts a whole save text into a flat token list when the reader is built; after that, reading only
 * moves an index. The constructor first tries a fast tokenizer that takes plain text only, and
 * when that gives up it clears the list and runs the general JSON parser, whose events a collector
 * turns into the same kinds of token. Damage is found and worded on that second path alone.
 * Depending on the caller's choice it is raised at once, or kept and raised when Read passes the
 * last good token.
 */
#include "save/JsonTokenReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/JsonLimits.h"
#include "save/JsonStreamError.h"

namespace com::ostrune::fennicrest {

namespace {

using Token = JsonTokenReader::Token;
using TokenKind = JsonTokenReader::TokenKind;

// Receives the parser's events and adds a token for each one it accepts; returning false from a
// handler makes the parser stop. The list belongs to the caller, so tokens added before a failure
// survive it.
class TokenCollector : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit TokenCollector(std::vector<Token>& tokens) : _tokens(tokens) {}

    // Set when the text is refused; the tokens pulled before stay.
    std::string failure;
    bool rootComplete = false;

    bool null() override {
        Push(TokenKind::Null);
        return true;
    }
    bool boolean(bool val) override {
        Push(TokenKind::Boolean).BoolValue = val;
        return true;
    }
    bool number_integer(number_integer_t val) override {
        Push(TokenKind::Integer).IntValue = val;
        return true;
    }
    // The parser reports integers without a minus sign here, so the upper bound needs its own
    // check: 9223372036854775807 passes and 9223372036854775808 is refused.
    bool number_unsigned(number_unsigned_t val) override {
        if (val > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Fail("integer " + std::to_string(val) + " does not fit into 64 bits");
        Push(TokenKind::Integer).IntValue = static_cast<int64_t>(val);
        return true;
    }
    bool number_float(number_float_t val, const string_t& s) override {
        // The parser hands integers too large for 64 bits over as floats; they are still
        // integers in the text.
        if (s.find_first_of(".eE") == string_t::npos)
            return Fail("integer " + s + " does not fit into 64 bits");
        Push(TokenKind::Float).FloatValue = val;
        return true;
    }
    bool string(string_t& val) override {
        Push(TokenKind::String).Text = std::move(val);
        return true;
    }
    bool binary(binary_t&) override { return Fail("binary value"); }
    bool start_object(std::size_t) override {
        // The depth check comes before the push, so a refused container leaves no token.
        if (!Open()) return false;
        Push(TokenKind::StartObject);
        return true;
    }
    bool key(string_t& val) override {
        Push(TokenKind::PropertyName).Text = std::move(val);
        return true;
    }
    bool end_object() override {
        Push(TokenKind::EndObject);
        Close();
        return true;
    }
    bool start_array(std::size_t) override {
        if (!Open()) return false;
        Push(TokenKind::StartArray);
        return true;
    }
    bool end_array() override {
        Push(TokenKind::EndArray);
        Close();
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        return Fail(ex.what());
    }

  private:
    bool Fail(const std::string& why) {
        failure = "malformed save text: " + why + " (after " + std::to_string(_tokens.size()) +
                  " tokens)";
        return false;
    }
    bool Open() {
        if (++_depth <= MaxJsonDepth) return true;
        return Fail("nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
    }
    void Close() {
        // Set when the outermost container closes and never reset, so trailing text that fails
        // later still leaves the root marked complete. A lone scalar never gets here.
        if (--_depth == 0) rootComplete = true;
    }

    int _depth = 0;
    // The reference lasts only until the next push, which may move the list; callers fill it in at
    // once.
    Token& Push(TokenKind kind) {
        _tokens.emplace_back().Kind = kind;
        return _tokens.back();
    }

    std::vector<Token>& _tokens;
};

// The text the archive writer produces, read without the general parser: whole JSON whose
// strings are plain printable ASCII and whose numbers fit their token. It gives up on anything
// else (damage, escapes, other characters, huge numbers), and the general parser then reads the
// text with its own messages, so both readers give the same tokens for every text this takes.
class PlainTextTokenizer {
  public:
    PlainTextTokenizer(std::string_view text, std::vector<Token>& tokens)
        : _p(text.data()), _end(text.data() + text.size()), _tokens(tokens) {}

    // Walks the text in one loop with a stack of open containers instead of recursion. Each round
    // takes a container start, or a value with the closing brackets after it up to the next comma.
    // On false, tokens already pushed remain, so the caller must clear them.
    bool Run() {
        // A scalar alone is left to the parser: it never completes a root for the reader.
        SkipSpace();
        if (_p == _end || (*_p != '{' && *_p != '[')) return false;
        std::vector<bool> open;  // true for an object
        open.reserve(16);
        bool justOpened = false;
        while (true) {
            // A value is due (a member in an object), or the end of a container just opened.
            SkipSpace();
            if (_p == _end) return false;
            // An end is accepted here only straight after a start, so [] passes, while in [1,] the
            // bracket after the comma reaches Number and is refused.
            if (justOpened && (*_p == '}' || *_p == ']')) {
                if (!CloseMatching(open)) return false;
            } else {
                // Key returns true only with a character left, which makes the reads of *_p below
                // valid.
                if (!open.empty() && open.back() && !Key()) return false;
                if (*_p == '{' || *_p == '[') {
                    // The stack size is the depth before this container, so the limit falls at the
                    // same level as in the collector.
                    if (static_cast<int>(open.size()) >= MaxJsonDepth) return false;
                    bool object = *_p == '{';
                    Push(object ? TokenKind::StartObject : TokenKind::StartArray);
                    open.push_back(object);
                    ++_p;
                    justOpened = true;
                    continue;
                }
                if (!Scalar()) return false;
            }
            justOpened = false;
            // After a value: a comma, or the end of its container, and perhaps of the root.
            while (true) {
                SkipSpace();
                // With the root closed only white space may follow; anything more is left to the
                // parser to report.
                if (open.empty()) return _p == _end;
                if (_p == _end) return false;
                if (*_p == ',') {
                    ++_p;
                    break;
                }
                if (!CloseMatching(open)) return false;
            }
        }
    }

  private:
    // _p must not be at the end. A bracket of the wrong kind, as in [1}, fails here, and so does
    // any other character where a comma or an end was due.
    bool CloseMatching(std::vector<bool>& open) {
        if (open.empty() || *_p != (open.back() ? '}' : ']')) return false;
        Push(open.back() ? TokenKind::EndObject : TokenKind::EndArray);
        open.pop_back();
        ++_p;
        return true;
    }
    void SkipSpace() {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }
    Token& Push(TokenKind kind) {
        Token& t = _tokens.emplace_back();
        t.Kind = kind;
        return t;
    }
    bool Key() {
        if (_p == _end || *_p != '"') return false;
        if (!String(TokenKind::PropertyName)) return false;
        SkipSpace();
        if (_p == _end || *_p != ':') return false;
        ++_p;
        SkipSpace();
        return _p != _end;
    }
    bool String(TokenKind kind) {
        const char* start = ++_p;
        while (_p != _end && *_p != '"') {
            auto c = static_cast<unsigned char>(*_p);
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++_p;
        }
        if (_p == _end) return false;
        // No escapes got this far, so the bytes between the quotes are the string itself.
        Push(kind).Text.assign(start, static_cast<size_t>(_p - start));
        ++_p;
        return true;
    }
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(_end - _p) < word.size() ||
            std::string_view(_p, word.size()) != word)
            return false;
        _p += word.size();
        return true;
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    bool Scalar() {
        switch (*_p) {
            case '"':
                return String(TokenKind::String);
            case 't':
                if (!Literal("true")) return false;
                Push(TokenKind::Boolean).BoolValue = true;
                return true;
            case 'f':
                if (!Literal("false")) return false;
                Push(TokenKind::Boolean).BoolValue = false;
                return true;
            case 'n':
                if (!Literal("null")) return false;
                Push(TokenKind::Null);
                return true;
            default:
                return Number();
        }
    }
    bool Number() {
        const char* start = _p;
        if (_p != _end && *_p == '-') ++_p;
        if (_p == _end || !Digit(*_p)) return false;
        // A leading zero stands alone: in 012 the number ends after 0, and the 1 then fails as
        // neither a comma nor an end.
        if (*_p == '0') {
            ++_p;
        } else {
            while (_p != _end && Digit(*_p)) ++_p;
        }
        bool floating = false;
        if (_p != _end && *_p == '.') {
            floating = true;
            ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p != _end && Digit(*_p)) ++_p;
        }
        if (_p != _end && (*_p == 'e' || *_p == 'E')) {
            floating = true;
            ++_p;
            if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p != _end && Digit(*_p)) ++_p;
        }
        // Values out of range are the parser's to report or round.
        if (floating) {
            double v = 0;
            // from_chars ignores the locale, so the point is the decimal sign everywhere. The zero
            // test catches text such as 1e-400, should it come back as 0 instead of as an error.
            auto res = std::from_chars(start, _p, v);
            if (res.ec != std::errc() || res.ptr != _p || !std::isfinite(v) ||
                (v == 0 && !ZeroText(start, _p)))
                return false;
            Push(TokenKind::Float).FloatValue = v;
        } else {
            int64_t v = 0;
            auto res = std::from_chars(start, _p, v);
            if (res.ec != std::errc() || res.ptr != _p) return false;
            Push(TokenKind::Integer).IntValue = v;
        }
        return true;
    }
    // Only an exact zero may read as zero; anything else there underflowed.
    static bool ZeroText(const char* p, const char* end) {
        // The exponent is not examined because it cannot change a zero: 0.0E5 is zero, 0.001 is
        // not.
        for (; p != end && *p != 'e' && *p != 'E'; ++p)
            if (*p >= '1' && *p <= '9') return false;
        return true;
    }

    const char* _p;
    const char* _end;
    std::vector<Token>& _tokens;
};

}  // namespace

JsonTokenReader::JsonTokenReader(std::string_view text, Damage onDamage) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    // Saves hold a token every six bytes or so.
    _tokens.reserve(text.size() / 6 + 16);
    if (PlainShortcut && PlainTextTokenizer(text, _tokens).Run()) {
        _rootComplete = true;
        return;
    }
    // The fast attempt may have left tokens from the part it understood; without this they would
    // come twice.
    _tokens.clear();
    TokenCollector collector(_tokens);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &collector)) {
        // Damaged() tests for a non-empty message, so a failure must always store some text.
        _damage = collector.failure.empty() ? "malformed save text" : collector.failure;
        if (onDamage == Damage::Refuse) throw JsonStreamError(_damage);
    }
    // Under KeepPrefix this can be true together with damage, when the text goes wrong after the
    // root closed.
    _rootComplete = collector.rootComplete;
}

const JsonTokenReader::Token& JsonTokenReader::Read() {
    if (AtEnd()) {
        if (Damaged()) throw JsonStreamError(_damage);
        throw JsonStreamError("save text ended after " + std::to_string(_tokens.size()) +
                              " tokens while more were expected");
    }
    // Tokens do not change after construction, so the returned reference stays valid across
    // further reads for as long as the reader lives.
    return _tokens[_pos++];
}

const JsonTokenReader::Token* JsonTokenReader::Peek() const {
    return AtEnd() ? nullptr : &_tokens[_pos];
}

const char* JsonTokenReader::KindName(TokenKind kind) {
    switch (kind) {
        case TokenKind::StartObject:
            return "start of an object";
        case TokenKind::EndObject:
            return "end of an object";
        case TokenKind::StartArray:
            return "start of an array";
        case TokenKind::EndArray:
            return "end of an array";
        case TokenKind::PropertyName:
            return "property name";
        case TokenKind::Integer:
            return "integer";
        case TokenKind::Float:
            return "floating number";
        case TokenKind::String:
            return "string";
        case TokenKind::Boolean:
            return "boolean";
        case TokenKind::Null:
            return "null";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "unknown token";
}

}  // namespace com::ostrune::fennicrest
