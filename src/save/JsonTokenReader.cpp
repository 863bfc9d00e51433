#include "save/JsonTokenReader.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/JsonLimits.h"
#include "save/JsonStreamError.h"

namespace com::ostrune::fennicrest {

namespace {

using Token = JsonTokenReader::Token;
using TokenKind = JsonTokenReader::TokenKind;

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
        if (--_depth == 0) rootComplete = true;
    }

    int _depth = 0;
    Token& Push(TokenKind kind) {
        _tokens.emplace_back().Kind = kind;
        return _tokens.back();
    }

    std::vector<Token>& _tokens;
};

}  // namespace

JsonTokenReader::JsonTokenReader(std::string_view text, Damage onDamage) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    TokenCollector collector(_tokens);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &collector)) {
        _damage = collector.failure.empty() ? "malformed save text" : collector.failure;
        if (onDamage == Damage::Refuse) throw JsonStreamError(_damage);
    }
    _rootComplete = collector.rootComplete;
}

const JsonTokenReader::Token& JsonTokenReader::Read() {
    if (AtEnd()) {
        if (Damaged()) throw JsonStreamError(_damage);
        throw JsonStreamError("save text ended after " + std::to_string(_tokens.size()) +
                              " tokens while more were expected");
    }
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
    return "unknown token";
}

}  // namespace com::ostrune::fennicrest
