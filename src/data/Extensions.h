#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace com::ostrune::fennicrest {

class GameTables;

// Small text and number helpers shared by the whole game. A namespace rather
// than a class so other subsystems can add their own helpers to it.
namespace Extensions {

// Designer markup -> renderer markup, in this order: styles, rarities, symbols,
// decks. A rarity's rich name may therefore hold symbol and deck tags. A malformed
// tag ends the text there. The one-argument forms use GameTables::Instance().
std::string DecodeSymbolString(std::string_view str);
std::string DecodeSymbolString(std::string_view str, const GameTables& tables);

// "<s=N>text</s>" -> "<style=\"name\">text</style>", N 1..4: yellow, red, blue, gray.
std::string DecodeColorString(std::string_view str);
// "<rare=N>" -> the rich name of rarity N.
std::string DecodeRare(std::string_view str);
std::string DecodeRare(std::string_view str, const GameTables& tables);
// "<symbol=N>" -> " <sprite name=\"N\">".
std::string DecodeSymbol(std::string_view str);
// "<deck=N>" -> one inline sprite per symbol of deck N, in list order.
std::string DecodeDeck(std::string_view str);
std::string DecodeDeck(std::string_view str, const GameTables& tables);

// The renderer's inline sprite of a symbol id; begins with a space.
std::string InlineSprite(int id);

// Decimal text with a "+" before zero and positive values.
template <std::signed_integral T>
std::string ToSignString(T value) {
    return value >= 0 ? "+" + std::to_string(value) : std::to_string(value);
}

// Integers of a comma-separated text, in order; pieces that are not 32-bit
// integers (empty ones included) are skipped.
std::vector<int> ToIntArray(std::string_view s);

// A 32-bit integer with optional surrounding white space and sign, nothing else.
bool TryParseInt(std::string_view s, int& out);

}  // namespace Extensions
}  // namespace com::ostrune::fennicrest
