/*
 * Runs the lint checks in a fixed order over tables that are already loaded, and holds the helpers
 * that several checks share. Findings pass through Report, which prints one line and counts it,
 * and Run returns that count. The list and markup helpers check text against the game's parsing
 * rules, so that pieces or tags the game would drop or cut at become visible.
 */
#include "app/sim/Linter.h"

#include <string>

#include "core/GameDeck.h"
#include "data/Extensions.h"

namespace com::ostrune::fennicrest::lint {

// Keeps references to the tables and the stream instead of copies, so both must outlive the
// linter, and the tables named here must all be loaded.
Linter::Linter(const GameTables& tables, std::ostream& out)
    : _out(out),
      _symbols(*tables.GetTable<SymbolTable>()),
      _decks(*tables.GetTable<DeckTable>()),
      _levels(*tables.GetTable<LevelTable>()),
      _tasks(*tables.GetTable<TaskTable>()),
      _weights(*tables.GetTable<WeightTable>()),
      _rares(*tables.GetTable<RareTable>()),
      _config(*tables.GetTable<ConfigTable>()),
      _strings(*tables.GetTable<StringTable>()) {}

int Linter::Run() {
    GameDeck deck;
    // Comes first because LintSymbols needs the registered classes. The deck lives until Run
    // returns.
    BuildRegistry(deck);
    LintSymbols(deck);
    LintDecks();
    LintConfig();
    LintLevels();
    LintTasks();
    LintWeights();
    LintRares();
    LintStrings();
    LintTutorial();
    // The counter is not reset at the start, so a second Run on the same object would return the
    // sum of both.
    return _findings;
}

void Linter::Report(const std::string& where, const std::string& field,
                    const std::string& message) {
    _out << where;
    // An empty field name leaves the word out, for findings about a whole table or the registry.
    if (!field.empty()) _out << " field " << field;
    _out << ": " << message << "\n";
    ++_findings;
}

// Reports the pieces of a comma-separated integer list that the game silently skips.
void Linter::CheckIntList(const std::string& where, const char* field, const std::string& text) {
    size_t start = 0;
    // The <= gives a trailing comma its last, blank piece and lets an empty text pass through
    // once; start then moves beyond the size and the loop ends.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string piece = text.substr(start, comma - start);
        int value = 0;
        // Blank pieces are not reported: in "1,,x" just "x" is.
        bool blank = piece.find_first_not_of(" \t\r\n") == std::string::npos;
        if (!blank && !Extensions::TryParseInt(piece, value)) {
            Report(where, field, "piece " + Quote(piece) + " is not an integer; it is skipped");
        }
        start = comma + 1;
    }
}

// The tag rules of the markup decoder: a malformed tag cuts the text there.
void Linter::CheckMarkup(const std::string& where, const char* field, const std::string& text) {
    enum class Kind { Style, Rare, Symbol, Deck };
    const std::pair<const char*, Kind> tags[] = {{"<s=", Kind::Style},
                                                 {"<rare=", Kind::Rare},
                                                 {"<symbol=", Kind::Symbol},
                                                 {"<deck=", Kind::Deck}};
    // The text is scanned once for each kind of tag, from the beginning. A break out of the while
    // loop therefore ends the scan for that kind alone, and the others are still checked.
    for (const auto& [open, kind] : tags) {
        size_t p = 0;
        while (p < text.size()) {
            size_t at = text.find(open, p);
            if (at == std::string::npos) break;
            std::string tag = Quote(open) + " at byte " + std::to_string(at);
            size_t gt = text.find('>', at);
            if (gt == std::string::npos) {
                Report(where, field, "tag " + tag + " has no \">\"; the text is cut there");
                break;
            }
            size_t eq = text.find('=', at);
            int n = 0;
            // The number lies between the equals sign and the bracket. For "<rare=3>" at byte 0,
            // eq is 5 and gt is 7, so one character from byte 6 is parsed.
            if (!Extensions::TryParseInt(std::string_view(text).substr(eq + 1, gt - eq - 1), n)) {
                Report(where, field, "tag " + tag + " holds no number; the text is cut there");
                break;
            }
            // Set before the switch so that the scan moves on for tags without a closing part; the
            // style case overrides it.
            p = gt + 1;
            switch (kind) {
                case Kind::Style: {
                    if (n < 1 || n > 4) {
                        Report(where, field, "style " + std::to_string(n) + " is not 1..4");
                    }
                    size_t close = text.find("</s>", gt + 1);
                    if (close == std::string::npos) {
                        Report(where, field,
                               "style " + tag + " is never closed by \"</s>\"; the rest is cut");
                        // The break below leaves just the switch, so moving p to the end is what
                        // stops the scan for styles.
                        p = text.size();
                    } else {
                        // Skips the four characters of the closing tag. A style opened inside
                        // another is therefore not looked at, while the tags of other kinds in
                        // there are found by their own scans.
                        p = close + 4;
                    }
                    break;
                }
                case Kind::Rare:
                    if (!_rares.Find(n)) {
                        Report(where, field, "rarity " + std::to_string(n) + " does not exist");
                    }
                    break;
                case Kind::Symbol:
                    if (!SymbolExists(n)) {
                        Report(where, field, "symbol " + std::to_string(n) + " does not exist");
                    }
                    break;
                case Kind::Deck:
                    if (!_decks.Find(n)) {
                        Report(where, field, "deck " + std::to_string(n) + " does not exist");
                    }
                    break;
            }
        }
    }
}

// Levels in file order; playing one means every level before it was won (or is open).
int Linter::LevelPosition(int id) const {
    // Returns the index of the first row with the id, or -1 for an unknown level, which callers
    // have to tell apart from position 0.
    for (size_t i = 0; i < _levels.Table.size(); ++i)
        if (_levels.Table[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace com::ostrune::fennicrest::lint
