#include "app/sim/Lint.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameDeck.h"
#include "core/SymbolConfig.h"
#include "data/ConfigTable.h"
#include "data/DeckTable.h"
#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "data/RareTable.h"
#include "data/StringTable.h"
#include "data/SymbolTable.h"
#include "data/TableLoadError.h"
#include "data/TaskTable.h"
#include "data/WeightTable.h"

namespace com::ostrune::fennicrest {

namespace {

using nlohmann::ordered_json;

struct RequiredString {
    int id;
    int args;  // format arguments the code passes, {0} first
    const char* use;
};

// Every string id the code asks for, with the number of arguments it formats it with.
constexpr RequiredString kRequiredStrings[] = {
    {2, 0, "offer title for marks"},
    {3, 0, "offer title for items"},
    {4, 0, "offer title for essences"},
    {5, 0, "empty offer of marks"},
    {6, 0, "empty offer of items"},
    {7, 0, "empty offer of essences"},
    {8, 2, "offer task line (spins left, goal)"},
    {9, 1, "turn counter (turn)"},
    {10, 1, "remove button (remove tokens)"},
    {11, 0, "use button"},
    {12, 1, "reroll button (reroll tokens)"},
    {13, 1, "level card height"},
    {14, 1, "level card weight"},
    {15, 3, "level card figures d1, d2, d3"},
    {16, 0, "menu start button"},
    {17, 0, "menu continue button"},
    {18, 0, "options confirm button while playing"},
    {19, 0, "options confirm button in the menu"},
    {20, 0, "options reset question"},
    {21, 0, "result title of a won level"},
    {22, 0, "result title of a failed goal"},
    {23, 0, "detail: none on the board"},
    {24, 0, "detail: no action"},
    {25, 0, "remove question"},
    {26, 0, "tip: no remove token"},
    {27, 0, "use question"},
    {28, 0, "task popup at level begin"},
    {29, 2, "task popup review (spins left, goal)"},
    {31, 1, "task popup goal paid (goal)"},
    {32, 2, "task progress (done, count)"},
    {35, 0, "task popup pay button"},
    {36, 0, "task popup ok button"},
    {37, 1, "token reward line (tokens)"},
    {38, 0, "task reward text"},
    {39, 0, "tip: symbol cannot be removed"},
    {40, 1, "inventory total (total)"},
    {41, 0, "verification passed"},
    {42, 0, "verification: under age"},
    {43, 0, "verification failed"},
    {50, 1, "account name line (nickname)"},
    {51, 0, "account type guest"},
    {52, 0, "account type Apple"},
    {53, 0, "account type TapTap"},
    {57, 0, "nickname when the sign-in gives none"},
    {58, 0, "sign-out question"},
    {59, 0, "guest sign-in button"},
};

// Texts that the task popup runs through the markup decoder.
constexpr int kDecodedStrings[] = {28, 29, 31, 38};

// The tutorial starts on this task, offers these marks and moves 1003 next to 1004 on row 2.
constexpr int kTutorialTask = 101;
constexpr int kTutorialSymbols[] = {1001, 1002, 1003, 1004};
constexpr int kTutorialRow = 2;

constexpr int kEmptyId = 1;
constexpr int kLockId = 2;
constexpr int kMaxRarity = 4;
constexpr int kMaxAnim = 3;

// What the behaviour classes need from their rows beyond the config record. The detail panel
// offers the use and switch buttons only when the row asks for them.
constexpr std::string_view kUseClasses[] = {"s2017", "s2024", "s2033", "s2044", "s2061"};
constexpr std::string_view kToggleClasses[] = {"s2012", "s2028"};

// Config fields used as a period: the class divides by them.
constexpr std::pair<std::string_view, std::string_view> kPeriods[] = {
    {"s2010", "perio"}, {"s2018", "turn"}, {"s2029", "turn"},  {"s2034", "count"},
    {"s2052", "turn"},  {"s2053", "turn"}, {"s2056", "count"}, {"s2060", "turn"}};

// Classes whose "rare" is a four-entry list per rarity: draw weights for the first group,
// factors on the current weights for the second.
constexpr std::string_view kRareDrawWeights[] = {"s1057", "s1058", "s2024"};
constexpr std::string_view kRareFactors[] = {"s1035", "s2015", "s2034", "s2037", "s2046", "s2051"};

// The components a class attaches to its instances, and the classes that reach for them on
// other marks (a mark without the component is skipped).
enum class Component { Spawn, Times, Finder };
constexpr std::string_view kSpawnHolders[] = {"s1008", "s1009", "s1017", "s1028", "s1045",
                                              "s1062", "s1070", "s1073", "s1106", "s1110"};
constexpr std::string_view kTimesHolders[] = {"s1054", "s1057", "s1060"};
constexpr std::string_view kFinderHolders[] = {"s1013"};
struct ComponentUse {
    std::string_view clss;
    std::string_view field;  // a deck id or a symbol id
    bool isDeck;
    Component need;
};
constexpr ComponentUse kComponentUses[] = {
    {"s1013", "s2", false, Component::Spawn},   {"s2034", "symbol", false, Component::Spawn},
    {"s2037", "deck", true, Component::Spawn},  {"s2046", "deck", true, Component::Spawn},
    {"s2048", "deck", true, Component::Spawn},  {"s2047", "deck", true, Component::Times},
    {"s2049", "deck", true, Component::Finder},
};

// Spawns and transformations drawn from a deck: with two or more ids the dealer draws among
// them, so only marks with supply that are unlocked can come out.
constexpr std::pair<std::string_view, std::string_view> kDeckDraws[] = {
    {"s1008", "deck"}, {"s1009", "deck"},     {"s1017", "deck"}, {"s1042", "deck"},
    {"s1045", "deck"}, {"s1062", "deck"},     {"s1070", "deck"}, {"s1073", "deck"},
    {"s1110", "deck"}, {"s2043", "spawndeck"}};

template <class List>
bool Contains(const List& list, std::string_view key) {
    return std::find(std::begin(list), std::end(list), key) != std::end(list);
}

const char* ComponentName(Component c) {
    switch (c) {
        case Component::Spawn:
            return "spawn chance";
        case Component::Times:
            return "life counter";
        case Component::Finder:
            return "neighbour finder";
    }
    return "";
}

bool HasComponent(std::string_view clss, Component c) {
    switch (c) {
        case Component::Spawn:
            return Contains(kSpawnHolders, clss);
        case Component::Times:
            return Contains(kTimesHolders, clss);
        case Component::Finder:
            return Contains(kFinderHolders, clss);
    }
    return false;
}

// The class number of a key ("s1003" -> 1003), 0 when the key has another shape.
int ClassNumber(std::string_view key) {
    int n = 0;
    if (key.size() < 2 || key[0] != 's') return 0;
    for (char ch : key.substr(1)) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Integers of a config value: an integer, or the integer elements of an array.
std::vector<int> IntsOf(const ordered_json& value) {
    std::vector<int> out;
    if (value.is_number_integer()) out.push_back(value.get<int>());
    if (value.is_array()) {
        for (const auto& e : value)
            if (e.is_number_integer()) out.push_back(e.get<int>());
    }
    return out;
}

// The detail of a ConfigMapError without its "symbol N: config field "x": " lead-in, which
// the finding line already names.
std::string MapErrorDetail(const ConfigMapError& e) {
    std::string text = e.what();
    auto at = text.find("\": ");
    return at == std::string::npos ? text : text.substr(at + 3);
}

class Linter {
  public:
    Linter(const GameTables& tables, std::ostream& out)
        : _out(out),
          _symbols(*tables.GetTable<SymbolTable>()),
          _decks(*tables.GetTable<DeckTable>()),
          _levels(*tables.GetTable<LevelTable>()),
          _tasks(*tables.GetTable<TaskTable>()),
          _weights(*tables.GetTable<WeightTable>()),
          _rares(*tables.GetTable<RareTable>()),
          _config(*tables.GetTable<ConfigTable>()),
          _strings(*tables.GetTable<StringTable>()) {}

    int Run() {
        GameDeck deck;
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
        return _findings;
    }

  private:
    static std::string Row(const char* table, int id) {
        return std::string(table) + " row " + std::to_string(id);
    }

    void Report(const std::string& where, const std::string& field, const std::string& message) {
        _out << where;
        if (!field.empty()) _out << " field " << field;
        _out << ": " << message << "\n";
        ++_findings;
    }

    template <class Rows>
    void ReportRepeatedIds(const char* table, const Rows& rows) {
        std::set<int> seen;
        for (const auto& row : rows) {
            if (!seen.insert(row.id).second) {
                Report(Row(table, row.id), "id", "repeated; lookups only ever find the first row");
            }
        }
    }

    // Registers the classes on an empty deck, so that no prototype config is mapped yet: each
    // row is mapped on its own below and a bad one does not hide the others.
    void BuildRegistry(GameDeck& deck) {
        GameDeck* previous = GameDeck::InstancePtr();
        GameDeck::SetInstance(&deck);
        try {
            deck.RegistClass();
        } catch (const std::exception& e) {
            Report("symbol registry", "", e.what());
        }
        GameDeck::SetInstance(previous);
    }

    bool SymbolExists(int id) const { return _symbols.Find(id) != nullptr; }

    // Reports the pieces of a comma-separated integer list that the game silently skips.
    void CheckIntList(const std::string& where, const char* field, const std::string& text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos) comma = text.size();
            std::string piece = text.substr(start, comma - start);
            int value = 0;
            bool blank = piece.find_first_not_of(" \t\r\n") == std::string::npos;
            if (!blank && !Extensions::TryParseInt(piece, value)) {
                Report(where, field, "piece " + Quote(piece) + " is not an integer; it is skipped");
            }
            start = comma + 1;
        }
    }

    // The tag rules of the markup decoder: a malformed tag cuts the text there.
    void CheckMarkup(const std::string& where, const char* field, const std::string& text) {
        enum class Kind { Style, Rare, Symbol, Deck };
        const std::pair<const char*, Kind> tags[] = {{"<s=", Kind::Style},
                                                     {"<rare=", Kind::Rare},
                                                     {"<symbol=", Kind::Symbol},
                                                     {"<deck=", Kind::Deck}};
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
                if (!Extensions::TryParseInt(std::string_view(text).substr(eq + 1, gt - eq - 1),
                                             n)) {
                    Report(where, field, "tag " + tag + " holds no number; the text is cut there");
                    break;
                }
                p = gt + 1;
                switch (kind) {
                    case Kind::Style: {
                        if (n < 1 || n > 4) {
                            Report(where, field, "style " + std::to_string(n) + " is not 1..4");
                        }
                        size_t close = text.find("</s>", gt + 1);
                        if (close == std::string::npos) {
                            Report(
                                where, field,
                                "style " + tag + " is never closed by \"</s>\"; the rest is cut");
                            p = text.size();
                        } else {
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

    void LintSymbols(const GameDeck& deck) {
        ReportRepeatedIds("symbol", _symbols.Table);
        for (const auto& row : _symbols.Table) {
            std::string w = Row("symbol", row.id);
            if (!(row.id == kEmptyId || row.id == kLockId || row.id > 1000)) {
                Report(w, "id", "symbol ids are 1, 2 or above 1000");
            }
            if (row.type < 1 || row.type > 3) Report(w, "type", "must be 1 (mark), 2 or 3");
            if (row.rarity < 1 || row.rarity > kMaxRarity) Report(w, "rarity", "must be 1..4");
            if (!_levels.Find(row.level)) {
                Report(w, "level",
                       "level " + std::to_string(row.level) +
                           " does not exist; the symbol is never offered");
            }
            if (row.anim < 0 || row.anim > kMaxAnim) Report(w, "anim", "must be 0..3");
            if (row.video != 0 && row.video != 1) Report(w, "video", "must be 0 or 1");
            if (row.name.empty()) Report(w, "name", "empty");
            CheckConfigRecord(w, row, deck);
            CheckConfigReferences(w, row);
            CheckClassRules(w, row);
            if (row.desc.empty()) Report(w, "desc", "empty; the detail panel shows no text");
            CheckMarkup(w, "desc", row.desc);
        }

        const auto* empty = _symbols.Find(kEmptyId);
        std::string we = Row("symbol", kEmptyId);
        if (!empty) {
            Report(we, "id", "missing; the board fills every free cell with the empty mark");
        } else {
            if (empty->clss != "s1") Report(we, "clss", "the empty mark must use class \"s1\"");
            if (empty->type != 1) Report(we, "type", "the empty mark must be a mark (1)");
            // Empty marks are dropped at every spin without going back to the supply.
            if (empty->count == 0) {
                Report(we, "count", "is 0; free cells could never be filled");
            } else if (empty->count > 0) {
                Report(we, "count",
                       "is " + std::to_string(empty->count) +
                           "; empty marks never return to the supply, so it runs out: use -1");
            }
        }
        if (const auto* lock = _symbols.Find(kLockId)) {
            std::string wl = Row("symbol", kLockId);
            if (lock->clss != "s2") Report(wl, "clss", "the lock mark must use class \"s2\"");
            if (lock->type != 1) Report(wl, "type", "the lock mark must be a mark (1)");
        }
    }

    // The row's config must map onto the record of its class, field by field.
    void CheckConfigRecord(const std::string& w, const SymbolTable::Data& row,
                           const GameDeck& deck) {
        const GameDeck::ClassEntry* entry = deck.FindClass(row.clss);
        if (!entry) {
            Report(w, "clss", "class " + Quote(row.clss) + " is not registered");
            return;
        }
        bool emptyConfig = row.config.is_null() || (row.config.is_object() && row.config.empty());
        if (!entry->makeConfig) {
            if (!emptyConfig) {
                Report(w, "config", "class " + Quote(row.clss) + " takes no config; it is ignored");
            }
            return;
        }
        if (row.config.is_null()) {
            Report(w, "config", "class " + Quote(row.clss) + " reads a config record; none given");
            return;
        }
        try {
            entry->makeConfig()->FromJson(row.config, row.id);
        } catch (const ConfigMapError& e) {
            Report(w, e.Field == "config" ? "config" : "config." + e.Field, MapErrorDetail(e));
            return;
        } catch (const std::exception& e) {
            Report(w, "config", e.what());
            return;
        }
        ordered_json fields = entry->makeConfig()->ToJson();
        for (const auto& [key, value] : row.config.items()) {
            if (!fields.contains(key)) {
                Report(w, "config." + key,
                       "not a field of class " + Quote(row.clss) + "; it is ignored");
            }
        }
        for (const auto& [key, value] : fields.items()) {
            if (!row.config.contains(key)) {
                Report(w, "config." + key, "missing; the record keeps " + value.dump());
            }
        }
    }

    // Config fields that name decks or symbols, whatever the class.
    void CheckConfigReferences(const std::string& w, const SymbolTable::Data& row) {
        if (!row.config.is_object()) return;
        for (const auto& [key, value] : row.config.items()) {
            std::string field = "config." + key;
            if (StartsWith(key, "deck") || StartsWith(key, "spawndeck")) {
                // 0 is the "no deck" value of the neighbour filters.
                for (int id : IntsOf(value)) {
                    if (id == 0) continue;
                    if (!_decks.Find(id)) {
                        Report(w, field, "deck " + std::to_string(id) + " does not exist");
                    } else if (_decks.Elements(id).empty()) {
                        Report(w, field, "deck " + std::to_string(id) + " is empty");
                    }
                }
            } else if (key == "symbol" || key == "s1" || key == "s2") {
                for (int id : IntsOf(value)) {
                    if (id != 0 && !SymbolExists(id)) {
                        Report(w, field, "symbol " + std::to_string(id) + " does not exist");
                    }
                }
            } else if (key == "spawns" && value.is_array()) {
                for (size_t i = 1; i < value.size(); i += 2) {
                    if (value[i].is_number_integer() && !SymbolExists(value[i].get<int>())) {
                        Report(w, field,
                               "symbol " + value[i].dump() + " (element " + std::to_string(i) +
                                   ") does not exist");
                    }
                }
                if (value.size() % 2 != 0) {
                    Report(w, field, "odd number of elements; the last one is ignored");
                }
            }
        }
    }

    // Rules of the behaviour classes that the config record alone does not carry.
    void CheckClassRules(const std::string& w, const SymbolTable::Data& row) {
        const std::string& clss = row.clss;
        int number = ClassNumber(clss);
        if (clss == "s1" && row.id != kEmptyId) {
            Report(w, "clss", "class \"s1\" is the empty mark's (id 1); this row does nothing");
        } else if (clss == "s2" && row.id != kLockId) {
            Report(w, "clss", "class \"s2\" is the lock mark's (id 2); the board only places id 2");
        } else if (number > 1000 && number < 2000 && row.type != 1) {
            Report(w, "type", "class " + Quote(clss) + " is written for marks on cells");
        } else if (number > 2000 && row.type == 1) {
            Report(w, "type", "class " + Quote(clss) + " is written for items and essences");
        }

        bool usedClass = Contains(kUseClasses, clss);
        if (usedClass && row.usable == 0) {
            Report(w, "usable", "class " + Quote(clss) + " acts when used; set usable 1");
        } else if (!usedClass && row.usable != 0) {
            Report(w, "usable",
                   "class " + Quote(clss) + " does nothing when used; using it only loses it");
        }
        bool toggledClass = Contains(kToggleClasses, clss);
        if (toggledClass && row.toggle == 0) {
            Report(w, "toggle", "class " + Quote(clss) + " acts when switched; set toggle 1");
        } else if (!toggledClass && row.toggle != 0) {
            Report(w, "toggle", "class " + Quote(clss) + " does nothing when switched");
        }

        if (!row.config.is_object()) return;
        const auto& config = row.config;
        auto intField = [&](std::string_view key, int& out) {
            auto it = config.find(std::string(key));
            if (it == config.end() || !it->is_number_integer()) return false;
            out = it->get<int>();
            return true;
        };

        for (const auto& [k, field] : kPeriods) {
            int v = 0;
            if (k == clss && intField(field, v) && v <= 0) {
                Report(w, "config." + std::string(field),
                       "is " + std::to_string(v) + "; it is a period and must be positive");
            }
        }
        if (auto it = config.find("percent"); it != config.end() && it->is_number_integer()) {
            int v = it->get<int>();
            if (v < 0 || v > 100) {
                Report(
                    w, "config.percent",
                    "is " + std::to_string(v) + "; a chance outside 0..100 always or never wins");
            }
        }
        if (auto it = config.find("spawns"); it != config.end() && it->is_array()) {
            for (size_t i = 0; i < it->size(); i += 2) {
                const auto& v = (*it)[i];
                if (v.is_number_integer() && (v.get<int>() < 0 || v.get<int>() > 100)) {
                    Report(w, "config.spawns",
                           "chance " + v.dump() + " (element " + std::to_string(i) +
                               ") is outside 0..100");
                }
            }
        }
        bool draws = Contains(kRareDrawWeights, clss);
        if (draws || Contains(kRareFactors, clss)) CheckRareList(w, config, draws);

        if (clss == "s1110") CheckTileWin(w, config);
        if (clss == "s2036") {
            int id = 0;
            const auto* eater = intField("symbol", id) ? _symbols.Find(id) : nullptr;
            if (eater && eater->clss != "s1079") {
                Report(w, "config.symbol",
                       "symbol " + std::to_string(id) + " has class " + Quote(eater->clss) +
                           "; only the deck eater \"s1079\" takes the deck and factor");
            }
        }
        for (const auto& use : kComponentUses) {
            int id = 0;
            if (use.clss != clss || !intField(use.field, id)) continue;
            std::vector<int> targets;
            if (!use.isDeck) {
                targets.push_back(id);
            } else if (_decks.Find(id)) {
                targets = _decks.Elements(id);
            }
            std::set<int> reported;
            for (int t : targets) {
                const auto* target = _symbols.Find(t);
                if (!target || HasComponent(target->clss, use.need) || !reported.insert(t).second)
                    continue;
                Report(w, "config." + std::string(use.field),
                       "symbol " + std::to_string(t) + " (class " + Quote(target->clss) +
                           ") has no " + ComponentName(use.need) + "; it is skipped");
            }
        }
        for (const auto& [k, field] : kDeckDraws) {
            int id = 0;
            if (k == clss && intField(field, id)) CheckDeckDraw(w, row, field, id);
        }
    }

    void CheckRareList(const std::string& w, const ordered_json& config, bool drawWeights) {
        auto it = config.find("rare");
        if (it == config.end() || !it->is_array()) return;
        double total = 0;
        bool negative = false;
        for (const auto& v : *it) {
            if (!v.is_number()) continue;
            total += v.get<double>();
            negative = negative || v.get<double>() < 0;
        }
        if (it->size() != 4) {
            Report(
                w, "config.rare",
                "holds " + std::to_string(it->size()) + " entries; one per rarity 1..4 is needed");
        }
        if (negative) Report(w, "config.rare", "negative weight");
        if (drawWeights && total <= 0) {
            Report(w, "config.rare", "all weights are 0; no rarity can be drawn");
        }
    }

    void CheckTileWin(const std::string& w, const ordered_json& config) {
        auto it = config.find("win");
        if (it == config.end() || !it->is_array()) return;
        if (it->size() < 4) {
            Report(w, "config.win",
                   "holds " + std::to_string(it->size()) +
                       " entries; three payouts and the tile deck are needed");
            return;
        }
        const auto& deckId = (*it)[3];
        if (deckId.is_number_integer() && !_decks.Find(deckId.get<int>())) {
            Report(w, "config.win", "deck " + deckId.dump() + " (element 3) does not exist");
        }
    }

    // A draw among two or more deck ids goes through the dealer, which only yields marks that
    // have supply and whose level is unlocked.
    void CheckDeckDraw(const std::string& w, const SymbolTable::Data& row, std::string_view field,
                       int deckId) {
        if (!_decks.Find(deckId)) return;
        const auto& ids = _decks.Elements(deckId);
        if (ids.size() < 2) return;
        std::string f = "config." + std::string(field);
        int at = LevelPosition(row.level);
        std::set<int> reported;
        for (int id : ids) {
            const auto* s = _symbols.Find(id);
            if (!s || !reported.insert(id).second) continue;
            std::string which =
                "symbol " + std::to_string(id) + " of deck " + std::to_string(deckId);
            if (s->type != 1) {
                Report(w, f, which + " is not a mark; a draw from this deck never yields it");
            } else if (s->count <= 0) {
                Report(w, f, which + " has no supply; a draw never yields it");
            } else if (at >= 0 && LevelPosition(s->level) > at) {
                Report(w, f,
                       which + " arrives with level " + std::to_string(s->level) + "; in level " +
                           std::to_string(row.level) + " it is never drawn");
            }
        }
    }

    void LintDecks() {
        for (const auto& row : _decks.Table) {
            std::string w = Row("deck", row.id);
            CheckIntList(w, "elements", row.elements);
            const auto& ids = _decks.Elements(row.id);
            if (ids.empty()) Report(w, "elements", "empty");
            std::set<int> reported;
            for (int id : ids) {
                if (!SymbolExists(id) && reported.insert(id).second) {
                    Report(w, "elements", "symbol " + std::to_string(id) + " does not exist");
                }
            }
        }
    }

    void LintConfig() {
        ReportRepeatedIds("config", _config.Table);
        const std::pair<int, const char*> keys[] = {
            {ConfigTable::KeyBoardHeight, "board rows"},
            {ConfigTable::KeyBoardWidth, "board columns"},
            {ConfigTable::KeyRevivalMoney, "money after a revival"},
            {ConfigTable::KeySkipVerifyName, "verification skip name"},
            {ConfigTable::KeySkipVerifyIdCard, "verification skip identity number"},
            {ConfigTable::KeySkipVerifyAccount, "preset guest account suffix"},
        };
        for (const auto& [key, use] : keys) {
            if (!_config.Find(key))
                Report(Row("config", key), "id", std::string("missing: ") + use);
        }
        for (int key : {ConfigTable::KeyBoardHeight, ConfigTable::KeyBoardWidth}) {
            const auto* row = _config.Find(key);
            if (row && row->number <= 0) Report(Row("config", key), "number", "must be positive");
        }
        if (const auto* row = _config.Find(ConfigTable::KeyRevivalMoney); row && row->number < 0) {
            Report(Row("config", row->id), "number", "a revival would restart below zero");
        }
        // An empty pair would let an empty verification form through unchecked.
        for (int key : {ConfigTable::KeySkipVerifyName, ConfigTable::KeySkipVerifyIdCard}) {
            const auto* row = _config.Find(key);
            if (row && row->str.empty()) {
                Report(Row("config", key), "str", "empty; an empty form would skip verification");
            }
        }
    }

    int Cells() const {
        const auto* h = _config.Find(ConfigTable::KeyBoardHeight);
        const auto* w = _config.Find(ConfigTable::KeyBoardWidth);
        return h && w ? h->number * w->number : 0;
    }

    void LintLevels() {
        ReportRepeatedIds("level", _levels.Table);
        if (!_levels.Find(1)) {
            Report(Row("level", 1), "id", "missing; a fresh archive unlocks level 1 only");
        }
        for (const auto& row : _levels.Table) {
            std::string w = Row("level", row.id);
            if (row.gName.empty()) Report(w, "gName", "empty; the level card shows no name");
            if (row.gHead.empty()) Report(w, "gHead", "empty; the unlocked card shows no portrait");
            if (row.gDark.empty()) Report(w, "gDark", "empty; the locked card shows no portrait");
            CheckIntList(w, "init", row.init);
            std::map<int, int> uses;
            for (int id : Extensions::ToIntArray(row.init)) ++uses[id];
            for (const auto& [id, n] : uses) {
                const auto* symbol = _symbols.Find(id);
                if (!symbol) {
                    Report(w, "init", "symbol " + std::to_string(id) + " does not exist");
                } else if (symbol->count >= 0 && n > symbol->count) {
                    Report(w, "init",
                           "symbol " + std::to_string(id) + " is listed " + std::to_string(n) +
                               " times but its supply is " + std::to_string(symbol->count) +
                               "; the extra ones are not placed");
                }
            }
            int cells = Cells();
            auto locks = uses.find(kLockId);
            if (cells > 0 && locks != uses.end() && locks->second > cells) {
                Report(w, "init",
                       std::to_string(locks->second) + " lock marks but only " +
                           std::to_string(cells) + " cells");
            }
        }
    }

    // Levels in file order; playing one means every level before it was won (or is open).
    int LevelPosition(int id) const {
        for (size_t i = 0; i < _levels.Table.size(); ++i)
            if (_levels.Table[i].id == id) return static_cast<int>(i);
        return -1;
    }

    // Whether the dealer can draw a symbol of this type and rarity during the level.
    bool Offerable(int type, int rarity, int level) const {
        int at = LevelPosition(level);
        for (const auto& s : _symbols.Table) {
            if (s.type != type || s.rarity != rarity || s.count <= 0) continue;
            int unlockedBy = LevelPosition(s.level);
            if (unlockedBy >= 0 && unlockedBy <= at) return true;
        }
        return false;
    }

    void LintTasks() {
        ReportRepeatedIds("task", _tasks.Table);
        for (const auto& row : _tasks.Table) {
            std::string w = Row("task", row.id);
            bool levelKnown = _levels.Find(row.level) != nullptr;
            if (!levelKnown) {
                Report(w, "level", "level " + std::to_string(row.level) + " does not exist");
            }
            if (row.spins <= 0) Report(w, "spins", "must be positive");
            if (row.goal < 0) Report(w, "goal", "negative; the task would pay the player");
            if (row.reroll < 0) Report(w, "reroll", "negative");
            if (row.remove < 0) Report(w, "remove", "negative");
            if (row.item < 0) Report(w, "item", "negative");

            CheckIntList(w, "firstRare", row.firstRare);
            auto rare = Extensions::ToIntArray(row.firstRare);
            if (rare.size() < 3) {
                Report(w, "firstRare",
                       "lists " + std::to_string(rare.size()) +
                           (rare.size() == 1 ? " rarity" : " rarities") +
                           "; the first-turn offer needs three");
            }
            std::set<int> reported;
            for (size_t i = 0; i < rare.size(); ++i) {
                int r = rare[i];
                if (r < 1 || r > kMaxRarity) {
                    Report(w, "firstRare", "rarity " + std::to_string(r) + " is not 1..4");
                } else if (i < 3 && levelKnown && !Offerable(1, r, row.level) &&
                           reported.insert(r).second) {
                    Report(w, "firstRare",
                           "no mark of rarity " + std::to_string(r) +
                               " can be offered in this level; the option stays empty");
                }
            }
            if (row.item > 0 && levelKnown) {
                bool any = false;
                for (int r = 1; r <= kMaxRarity; ++r) any = any || Offerable(2, r, row.level);
                if (!any) Report(w, "item", "item offers, but no item can be offered");
            }
        }
        for (const auto& level : _levels.Table) LintTaskChain(level.id);
    }

    // Follows the tasks of a level the way the game loop does: from its first row, one row on
    // after every task, until a repeating task.
    void LintTaskChain(int level) {
        const auto& rows = _tasks.Table;
        std::string wl = Row("level", level);
        size_t i = 0;
        while (i < rows.size() && rows[i].level != level) ++i;
        if (i == rows.size()) {
            Report(wl, "id", "no task belongs to this level");
            return;
        }
        const TaskTable::Data* final = _tasks.FinalOfLevel(level);
        if (!final) Report(wl, "id", "no final task (end 1); the level can never be won");

        std::set<size_t> visited;
        bool passedFinal = false;
        int ordinal = 1;
        for (;; ++i, ++ordinal) {
            const auto& t = rows[i];
            if (t.level != level) {
                Report(Row("task", rows[i - 1].id), "end",
                       "the next row, task " + std::to_string(t.id) + ", belongs to level " +
                           std::to_string(t.level) + "; end the chain with a task of end 2");
                break;
            }
            visited.insert(i);
            if (TaskTable::Ordinal(t.id) != ordinal) {
                Report(Row("task", t.id), "id",
                       "is task " + std::to_string(ordinal) + " of level " + std::to_string(level) +
                           ", so id % 100 must be " + std::to_string(ordinal));
            }
            if (&t == final) passedFinal = true;
            if (t.end == TaskTable::EndRepeat) break;
            if (i + 1 == rows.size()) {
                Report(Row("task", t.id), "end",
                       "no row follows this task; end the chain with a task of end 2");
                break;
            }
        }
        if (final && !passedFinal) {
            Report(Row("task", final->id), "end",
                   "the final task of level " + std::to_string(level) +
                       " is never reached from its first task");
        }
        for (size_t k = 0; k < rows.size(); ++k) {
            if (rows[k].level == level && !visited.count(k) && &rows[k] != final) {
                Report(Row("task", rows[k].id), "level",
                       "never reached from the first task of level " + std::to_string(level));
            }
        }
    }

    void LintWeights() {
        std::map<int, int> lastTask;  // type -> highest task threshold so far
        std::set<int> fromFirst;      // types with a row that applies from task 1
        for (size_t i = 0; i < _weights.Table.size(); ++i) {
            const auto& row = _weights.Table[i];
            std::string w = "weight row #" + std::to_string(i + 1);
            if (row.type < 1 || row.type > 3) Report(w, "type", "must be 1 (mark), 2 or 3");
            auto scales = WeightTable::Weights(row);
            int total = 0;
            for (int k = 0; k < kMaxRarity; ++k) {
                if (scales[k] < 0) Report(w, "class_" + std::to_string(k + 1), "negative weight");
                total += std::max(scales[k], 0);
            }
            if (total <= 0) Report(w, "class_1", "all four weights are 0; no rarity can be drawn");
            auto prev = lastTask.find(row.type);
            if (prev != lastTask.end() && row.task <= prev->second) {
                Report(w, "task",
                       std::to_string(row.task) + " is not above the task " +
                           std::to_string(prev->second) +
                           " of an earlier row of this type, which then never applies");
            }
            lastTask[row.type] =
                prev == lastTask.end() ? row.task : std::max(prev->second, row.task);
            if (row.task <= 1) fromFirst.insert(row.type);
        }
        std::vector<int> dealt = {1, 2};
        for (const auto& s : _symbols.Table) {
            if (s.type == 3) {
                dealt.push_back(3);
                break;
            }
        }
        for (int type : dealt) {
            if (!fromFirst.count(type)) {
                Report("weight table", "type",
                       "no row of type " + std::to_string(type) + " applies from task 1");
            }
        }
    }

    void LintRares() {
        ReportRepeatedIds("rare", _rares.Table);
        for (int r = 1; r <= kMaxRarity; ++r) {
            const auto* row = _rares.Find(r);
            std::string w = Row("rare", r);
            if (!row) {
                Report(w, "id", "missing; symbols use rarities 1 to 4");
                continue;
            }
            if (row->icon.empty()) Report(w, "icon", "empty; cards show no rarity badge");
            if (row->richName.empty()) Report(w, "richName", "empty");
        }
    }

    // Highest "{n}" placeholder index of a text, -1 when it has none ("{{" is a literal brace).
    static int HighestPlaceholder(const std::string& text) {
        int highest = -1;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '{') continue;
            if (i + 1 < text.size() && text[i + 1] == '{') {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            if (j > i + 1 && j < text.size() && text[j] == '}' && j - i <= 4) {
                highest = std::max(highest, std::stoi(text.substr(i + 1, j - i - 1)));
            }
        }
        return highest;
    }

    void LintStrings() {
        ReportRepeatedIds("local", _strings.Table);
        for (const auto& req : kRequiredStrings) {
            std::string w = Row("local", req.id);
            const auto* row = _strings.Find(req.id);
            if (!row) {
                Report(w, "cn", std::string("missing: ") + req.use);
                continue;
            }
            int highest = HighestPlaceholder(row->cn);
            if (highest >= req.args) {
                Report(w, "cn",
                       "placeholder {" + std::to_string(highest) +
                           "} has no argument; the code passes " + std::to_string(req.args));
            }
        }
        for (int id : kDecodedStrings) {
            if (const auto* row = _strings.Find(id)) CheckMarkup(Row("local", id), "cn", row->cn);
        }
    }

    void LintTutorial() {
        const auto* task = _tasks.Find(kTutorialTask);
        if (!task) return;
        for (int id : kTutorialSymbols) {
            if (!SymbolExists(id))
                Report(Row("symbol", id), "id", "missing; the tutorial offers it");
        }
        if (const auto* level = _levels.Find(task->level)) {
            auto init = Extensions::ToIntArray(level->init);
            if (std::find(init.begin(), init.end(), 1003) == init.end()) {
                Report(
                    Row("level", level->id), "init",
                    "the tutorial moves symbol 1003 next to 1004, so 1003 must start on the board");
            }
        }
        const auto* rows = _config.Find(ConfigTable::KeyBoardHeight);
        if (rows && rows->number > 0 && rows->number <= kTutorialRow) {
            Report(Row("config", rows->id), "number",
                   "the tutorial places symbols on row " + std::to_string(kTutorialRow) +
                       " (from 0); the board needs at least 3 rows");
        }
        const auto* cols = _config.Find(ConfigTable::KeyBoardWidth);
        if (cols && cols->number == 1) {
            Report(Row("config", cols->id), "number",
                   "the tutorial places symbols on columns 0 and 1; the board needs 2");
        }
    }

    std::ostream& _out;
    int _findings = 0;
    const SymbolTable& _symbols;
    const DeckTable& _decks;
    const LevelTable& _levels;
    const TaskTable& _tasks;
    const WeightTable& _weights;
    const RareTable& _rares;
    const ConfigTable& _config;
    const StringTable& _strings;
};

// A load error in the same "table row field: message" shape as the findings.
std::string DescribeLoadError(const TableLoadError& e) {
    const auto& at = e.Location();
    std::string text = at.table.empty() ? "tables" : at.table;
    if (at.rowId) {
        text += " row " + std::to_string(*at.rowId);
    } else if (at.row >= 0) {
        text += " row #" + std::to_string(at.row + 1);
    }
    if (!at.field.empty()) text += " field " + at.field;
    return text + ": " + e.Detail();
}

// Keeps the loaders' information lines out of the lint's own output.
class QuietLog {
  public:
    QuietLog() : _level(spdlog::get_level()) {
        if (_level < spdlog::level::warn) spdlog::set_level(spdlog::level::warn);
    }
    ~QuietLog() { spdlog::set_level(_level); }

  private:
    spdlog::level::level_enum _level;
};

}  // namespace

int RunLint(const std::filesystem::path& tablesDir, std::ostream& out) {
    QuietLog quiet;
    GameTables tables;
    try {
        tables.LoadFromDirectory(tablesDir);
    } catch (const TableLoadError& e) {
        out << DescribeLoadError(e) << "\n";
        return 2;
    } catch (const std::exception& e) {
        out << "tables: " << e.what() << "\n";
        return 2;
    }
    int findings = Linter(tables, out).Run();
    if (findings == 0) {
        out << "lint: ok\n";
        return 0;
    }
    out << "lint: " << findings << (findings == 1 ? " finding" : " findings") << "\n";
    return 1;
}

}  // namespace com::ostrune::fennicrest
