#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace com::ostrune::fennicrest {

// The save text cut into a flat list of tokens, so that the streams can pull a token without
// looking at it. Parsing happens once, up front: malformed text fails before anything is read.
class JsonTokenReader {
  public:
    enum class TokenKind {
        StartObject,
        EndObject,
        StartArray,
        EndArray,
        PropertyName,
        Integer,
        Float,
        String,
        Boolean,
        Null,
    };

    struct Token {
        TokenKind Kind = TokenKind::Null;
        int64_t IntValue = 0;    // Integer
        double FloatValue = 0;   // Float
        bool BoolValue = false;  // Boolean
        std::string Text;        // String, PropertyName
    };

    // Parses the whole text; a leading UTF-8 byte-order mark is skipped. A number holding ".",
    // "e" or "E" is a Float token, any other an Integer; integers outside 64 bits are refused.
    explicit JsonTokenReader(std::string_view text);

    // Pulls the next token; past the last one this raises JsonStreamError.
    const Token& Read();
    // The next token without pulling it, or nullptr at the end.
    const Token* Peek() const;
    bool AtEnd() const { return _pos >= _tokens.size(); }
    // Index of the next token, for error messages.
    size_t Position() const { return _pos; }
    size_t Count() const { return _tokens.size(); }

    static const char* KindName(TokenKind kind);

  private:
    std::vector<Token> _tokens;
    size_t _pos = 0;
};

}  // namespace com::ostrune::fennicrest
