#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace com::ostrune::fennicrest {

// The save text cut into a flat list of tokens, so that the streams can pull a token without
// looking at it. Parsing happens once, up front: by default malformed text fails before anything
// is read; with KeepPrefix the tokens before the damage stay readable and reading past them
// raises the damage.
class JsonTokenReader {
  public:
    enum class Damage { Refuse, KeepPrefix };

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
    // "e" or "E" is a Float token, any other an Integer; integers outside 64 bits are refused,
    // and so is nesting deeper than MaxJsonDepth.
    explicit JsonTokenReader(std::string_view text, Damage onDamage = Damage::Refuse);

    // Why the text is damaged (KeepPrefix only), or empty when it is whole.
    const std::string& DamageMessage() const { return _damage; }
    bool Damaged() const { return !_damage.empty(); }
    // The first value of the text was closed before the damage (only trailing text is bad).
    bool RootComplete() const { return _rootComplete; }

    // Pulls the next token; past the last one this raises JsonStreamError.
    const Token& Read();
    // The next token without pulling it, or nullptr at the end.
    const Token* Peek() const;
    bool AtEnd() const { return _pos >= _tokens.size(); }
    // Index of the next token, for error messages.
    size_t Position() const { return _pos; }
    size_t Count() const { return _tokens.size(); }

    static const char* KindName(TokenKind kind);
    // The token at index i (0 to Count() - 1), wherever the reader stands.
    const Token& At(size_t i) const { return _tokens[i]; }
    // Moves the reader back (or on) to token i.
    void Seek(size_t i) { _pos = i; }

    // Plain texts (what the archive writer produces) are cut by a reader of their own, many
    // times faster than the general parser; off, every text takes the parser (tests compare).
    static inline bool PlainShortcut = true;

  private:
    std::vector<Token> _tokens;
    size_t _pos = 0;
    std::string _damage;
    bool _rootComplete = false;
};

}  // namespace com::ostrune::fennicrest
