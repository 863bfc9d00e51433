/*
 * Expands designer markup into renderer markup and parses integers and integer lists. Each decoder
 * gives ScanTags its tag opening and a callback; the scan copies plain text and reads the tag's
 * number, and the callback appends the replacement and chooses where to resume. DecodeSymbolString
 * chains the four decoders, each working on the output of the one before. DeckTable::OnLoad builds
 * its lists with ToIntArray, and DecodeDeck reads them back.
 */
#include "data/Extensions.h"

#include <spdlog/spdlog.h>

#include <array>
#include <charconv>
#include <optional>

#include "data/DeckTable.h"
#include "data/GameTables.h"
#include "data/RareTable.h"

namespace com::ostrune::fennicrest::Extensions {

namespace {

constexpr std::string_view kSpriteOpen = " <sprite name=\"";
constexpr std::string_view kTagClose = "\">";
constexpr std::string_view kStyleOpen = "<style=\"";
constexpr std::string_view kStyleClose = "</style>";
constexpr std::string_view kColorEnd = "</s>";
constexpr std::array<std::string_view, 4> kStyleNames = {"yellow", "red", "blue", "gray"};

// Covers the space and the codes from tab to carriage return, without the undefined behaviour
// std::isspace has for negative char values.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// One tag found by the scan: its number and where the text after it starts.
struct Tag {
    int number = 0;
    size_t after = 0;
};

// Shared scan of the four decoders. `replace` appends the tag's replacement and
// returns where scanning goes on, or nullopt to end the text there.
template <class Replace>
std::string ScanTags(std::string_view str, std::string_view opening, Replace replace) {
    std::string out;
    out.reserve(str.size());
    size_t p = 0;
    // For one letter followed by a symbol tag with number 7, start is 1, equals 8 and close 10, so
    // the digit sits at offset 9 and the text after the tag begins at 11.
    while (p < str.size()) {
        size_t start = str.find(opening, p);
        if (start == std::string_view::npos) {
            out.append(str.substr(p));
            break;
        }
        out.append(str.substr(p, start - p));
        size_t close = str.find('>', start);
        if (close == std::string_view::npos) break;
        size_t equals = str.find('=', start);
        int number = 0;
        // Leaving the loop here drops the tag and everything behind it, while the text before it
        // is already in out.
        if (equals > close || !TryParseInt(str.substr(equals + 1, close - equals - 1), number)) {
            break;
        }
        std::optional<size_t> next = replace(out, Tag{number, close + 1});
        if (!next) break;
        // Scanning resumes in the source text, so the appended replacement is not searched for
        // tags in the same pass.
        p = *next;
    }
    return out;
}

}  // namespace

bool TryParseInt(std::string_view s, int& out) {
    s = Trim(s);
    // from_chars takes a '-' but no '+'.
    bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    // A minus after the removed plus must be refused here, or from_chars would read +-5 as -5.
    if (s.empty() || (plus && s.front() == '-')) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Overflow sets ec, and leftover characters such as the a in 12a leave end short of the last
    // byte. In both cases out keeps its old value.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = value;
    return true;
}

std::vector<int> ToIntArray(std::string_view s) {
    std::vector<int> result;
    size_t start = 0;
    // When start equals the size, a trailing comma still yields a last empty piece, which is
    // skipped: 1,,x,3, gives 1 and 3.
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        size_t end = comma == std::string_view::npos ? s.size() : comma;
        int value = 0;
        if (TryParseInt(s.substr(start, end - start), value)) result.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return result;
}

std::string InlineSprite(int id) {
    std::string out(kSpriteOpen);
    out += std::to_string(id);
    out += kTagClose;
    return out;
}

std::string DecodeColorString(std::string_view str) {
    return ScanTags(str, "<s=", [str](std::string& out, Tag tag) -> std::optional<size_t> {
        bool known = tag.number >= 1 && tag.number <= static_cast<int>(kStyleNames.size());
        if (known) {
            out += kStyleOpen;
            out += kStyleNames[tag.number - 1];
            out += kTagClose;
        } else {
            spdlog::warn("text style {} is unknown in \"{}\"", tag.number, str);
        }
        size_t end = str.find(kColorEnd, tag.after);
        if (end == std::string_view::npos) return std::nullopt;
        // The enclosed text is copied unscanned, so a style tag nested in it stays as written.
        out.append(str.substr(tag.after, end - tag.after));
        if (known) out += kStyleClose;
        return end + kColorEnd.size();
    });
}

std::string DecodeRare(std::string_view str, const GameTables& tables) {
    const auto* rares = tables.GetTable<RareTable>();
    return ScanTags(str, "<rare=", [&](std::string& out, Tag tag) -> std::optional<size_t> {
        const RareTable::Data* row = rares != nullptr ? rares->Find(tag.number) : nullptr;
        if (row != nullptr) {
            out += row->richName;
        } else {
            spdlog::warn("rarity {} is not in the rarity table", tag.number);
        }
        // An unknown rarity loses only its tag; the text behind it is still decoded.
        return tag.after;
    });
}

std::string DecodeSymbol(std::string_view str) {
    return ScanTags(str, "<symbol=", [](std::string& out, Tag tag) -> std::optional<size_t> {
        out += InlineSprite(tag.number);
        return tag.after;
    });
}

std::string DecodeDeck(std::string_view str, const GameTables& tables) {
    const auto* decks = tables.GetTable<DeckTable>();
    return ScanTags(str, "<deck=", [&](std::string& out, Tag tag) -> std::optional<size_t> {
        if (decks == nullptr) {
            spdlog::warn("deck {} asked before the deck table is loaded", tag.number);
            return tag.after;
        }
        // Elements logs an unknown deck and gives an empty list, so the tag then leaves nothing
        // behind.
        for (int id : decks->Elements(tag.number)) out += InlineSprite(id);
        return tag.after;
    });
}

std::string DecodeSymbolString(std::string_view str, const GameTables& tables) {
    // The innermost call runs first. Styles are done before rich names come in, so a style tag
    // inside a rich name is not decoded, while symbol and deck tags in it are.
    return DecodeDeck(DecodeSymbol(DecodeRare(DecodeColorString(str), tables)), tables);
}

std::string DecodeRare(std::string_view str) {
    return DecodeRare(str, GameTables::Instance());
}
std::string DecodeDeck(std::string_view str) {
    return DecodeDeck(str, GameTables::Instance());
}
std::string DecodeSymbolString(std::string_view str) {
    return DecodeSymbolString(str, GameTables::Instance());
}

}  // namespace com::ostrune::fennicrest::Extensions
