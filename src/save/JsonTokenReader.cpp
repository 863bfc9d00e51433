#include "save/JsonTokenReader.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "save/JsonStreamError.h"

namespace com::ostrune::fennicrest {

namespace {

using Token = JsonTokenReader::Token;
using TokenKind = JsonTokenReader::TokenKind;

class TokenCollector : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit TokenCollector(std::vector<Token>& tokens) : _tokens(tokens) {}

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
            throw JsonStreamError("malformed save text: integer " + std::to_string(val) +
                                  " does not fit into 64 bits");
        Push(TokenKind::Integer).IntValue = static_cast<int64_t>(val);
        return true;
    }
    bool number_float(number_float_t val, const string_t& s) override {
        // The parser hands integers too large for 64 bits over as floats; they are still
        // integers in the text.
        if (s.find_first_of(".eE") == string_t::npos)
            throw JsonStreamError("malformed save text: integer " + s +
                                  " does not fit into 64 bits");
        Push(TokenKind::Float).FloatValue = val;
        return true;
    }
    bool string(string_t& val) override {
        Push(TokenKind::String).Text = std::move(val);
        return true;
    }
    bool binary(binary_t&) override { throw JsonStreamError("malformed save text: binary value"); }
    bool start_object(std::size_t) override {
        Push(TokenKind::StartObject);
        return true;
    }
    bool key(string_t& val) override {
        Push(TokenKind::PropertyName).Text = std::move(val);
        return true;
    }
    bool end_object() override {
        Push(TokenKind::EndObject);
        return true;
    }
    bool start_array(std::size_t) override {
        Push(TokenKind::StartArray);
        return true;
    }
    bool end_array() override {
        Push(TokenKind::EndArray);
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        throw JsonStreamError(std::string("malformed save text: ") + ex.what());
    }

  private:
    Token& Push(TokenKind kind) {
        _tokens.emplace_back().Kind = kind;
        return _tokens.back();
    }

    std::vector<Token>& _tokens;
};

}  // namespace

JsonTokenReader::JsonTokenReader(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    TokenCollector collector(_tokens);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &collector))
        throw JsonStreamError("malformed save text");
}

const JsonTokenReader::Token& JsonTokenReader::Read() {
    if (AtEnd())
        throw JsonStreamError("save text ended after " + std::to_string(_tokens.size()) +
                              " tokens while more were expected");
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
