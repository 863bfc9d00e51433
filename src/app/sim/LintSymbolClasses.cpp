#include "app/sim/Linter.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameDeck.h"
#include "core/GameSlot.h"

namespace com::ostrune::fennicrest::lint {

namespace {

// What the behaviour classes need from their rows beyond the config record. The detail panel
// offers the use and switch buttons only when the row asks for them.
constexpr std::string_view kUseClasses[] = {"s2017", "s2024", "s2033", "s2044", "s2061"};
// Classes that act when switched; any other class with the toggle flag set is a finding.
constexpr std::string_view kToggleClasses[] = {"s2012", "s2028"};

// Config fields used as a period: the class divides by them.
constexpr std::pair<std::string_view, std::string_view> kPeriods[] = {
    {"s2010", "perio"}, {"s2018", "turn"}, {"s2029", "turn"},  {"s2034", "count"},
    {"s2052", "turn"},  {"s2053", "turn"}, {"s2056", "count"}, {"s2060", "turn"}};

// Classes whose "rare" is a four-entry list per rarity: draw weights for the first group,
// factors on the current weights for the second.
constexpr std::string_view kRareDrawWeights[] = {"s1057", "s1058", "s2024"};
// Factors may all be 0, unlike draw weights, which need a total above 0.
constexpr std::string_view kRareFactors[] = {"s1035", "s2015", "s2034", "s2037", "s2046", "s2051"};

// The components a class attaches to its instances, and the classes that reach for them on
// other marks (a mark without the component is skipped).
enum class Component { Spawn, Times, Finder };
// A class missing from these holder lists counts as lacking the component, so marks that do have
// it would be reported as skipped.
constexpr std::string_view kSpawnHolders[] = {"s1008", "s1009", "s1017", "s1028", "s1045",
                                              "s1062", "s1070", "s1073", "s1106", "s1110"};
constexpr std::string_view kTimesHolders[] = {"s1054", "s1057", "s1060"};
constexpr std::string_view kFinderHolders[] = {"s1013"};
// One row says that class `clss` names a symbol or deck in config field `field`, and that the
// marks found there need component `need`.
struct ComponentUse {
    std::string_view clss;
    std::string_view field;  // a deck id or a symbol id
    bool isDeck;
    Component need;
};
// For instance the "s2037" row means that each mark in the deck named by config.deck should have a
// class listed in kSpawnHolders.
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
    // Reached only by a value outside the enum; the switch covers each component.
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
    // A lone "s" also gives 0. So does a key such as "s12a", through the digit test below.
    if (key.size() < 2 || key[0] != 's') return 0;
    for (char ch : key.substr(1)) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// Whether a class's rule depends on its symbol being active: the board sends its events only
// to active symbols, and a switched-off finder or defender answers nothing. Such a class does
// something when switched off, whatever its hooks do.
bool RuleNeedsActive(const GameDeck& deck, const std::string& clss) {
    const GameDeck::ClassEntry* entry = deck.FindClass(clss);
    if (!entry) return true;  // an unknown class is reported on its own
    SymbolPtr s = entry->create();
    return s->Hooks() != 0 || dynamic_cast<INeighborFinder*>(s.get()) ||
           dynamic_cast<IConsumeDefender*>(s.get());
}

}  // namespace

// Rules of the behaviour classes that the config record alone does not carry.
void Linter::CheckClassRules(const std::string& w, const SymbolTable::Data& row,
                             const GameDeck& deck) {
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
    } else if (!toggledClass && row.toggle != 0 && row.type == 1) {
        Report(w, "toggle", "marks have no switch: the detail panel offers their removal");
    } else if (!toggledClass && row.toggle != 0 && !RuleNeedsActive(deck, clss)) {
        Report(w, "toggle",
               "class " + Quote(clss) +
                   " does nothing when switched: its rule never depends on being switched on");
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
            Report(w, "config.percent",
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
                   "symbol " + std::to_string(t) + " (class " + Quote(target->clss) + ") has no " +
                       ComponentName(use.need) + "; it is skipped");
        }
    }
    for (const auto& [k, field] : kDeckDraws) {
        int id = 0;
        if (k == clss && intField(field, id)) CheckDeckDraw(w, row, field, id);
    }
}

// Judges the "rare" list by its length, signs and total. A wrong length does not end the check, so
// one list can give several findings.
void Linter::CheckRareList(const std::string& w, const ordered_json& config, bool drawWeights) {
    auto it = config.find("rare");
    if (it == config.end() || !it->is_array()) return;
    double total = 0;
    bool negative = false;
    for (const auto& v : *it) {
        // An entry that is no number still counts towards the length but not towards the total.
        if (!v.is_number()) continue;
        total += v.get<double>();
        negative = negative || v.get<double>() < 0;
    }
    if (it->size() != 4) {
        Report(w, "config.rare",
               "holds " + std::to_string(it->size()) + " entries; one per rarity 1..4 is needed");
    }
    if (negative) Report(w, "config.rare", "negative weight");
    // [0, 0, 0, 0] is reported for draw weights and accepted for factors.
    if (drawWeights && total <= 0) {
        Report(w, "config.rare", "all weights are 0; no rarity can be drawn");
    }
}

// Checks the length of "win" and the deck id in element 3; the three payouts before it are not
// examined.
void Linter::CheckTileWin(const std::string& w, const ordered_json& config) {
    auto it = config.find("win");
    if (it == config.end() || !it->is_array()) return;
    if (it->size() < 4) {
        Report(w, "config.win",
               "holds " + std::to_string(it->size()) +
                   " entries; three payouts and the tile deck are needed");
        // Indexing element 3 of a shorter constant array would be undefined behaviour, so the
        // check has to end here.
        return;
    }
    const auto& deckId = (*it)[3];
    if (deckId.is_number_integer() && !_decks.Find(deckId.get<int>())) {
        Report(w, "config.win", "deck " + deckId.dump() + " (element 3) does not exist");
    }
}

// A draw among two or more deck ids goes through the dealer, which only yields marks that
// have supply and whose level is unlocked.
void Linter::CheckDeckDraw(const std::string& w, const SymbolTable::Data& row,
                           std::string_view field, int deckId) {
    // An unknown deck has no elements to judge.
    if (!_decks.Find(deckId)) return;
    const auto& ids = _decks.Elements(deckId);
    // A deck with a single id involves no draw, so supply and level do not matter for it.
    if (ids.size() < 2) return;
    std::string f = "config." + std::string(field);
    // A negative position means that the row's level cannot be placed in the order, and the level
    // comparison below is then left out.
    int at = LevelPosition(row.level);
    std::set<int> reported;
    for (int id : ids) {
        const auto* s = _symbols.Find(id);
        // Unknown symbols are passed over, since LintDecks reports them, and an id listed several
        // times is judged once.
        if (!s || !reported.insert(id).second) continue;
        std::string which = "symbol " + std::to_string(id) + " of deck " + std::to_string(deckId);
        // Only the first reason that applies is reported per symbol: wrong type, then no supply,
        // then a later level. A mark from the same level as the row, or an earlier one, passes the
        // last test.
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

}  // namespace com::ostrune::fennicrest::lint
