/*
 * Checks each symbol row against what the registered classes and the other tables expect, and
 * reports what does not fit as findings. LintSymbols takes a row through range checks of its
 * columns, then through CheckConfigRecord, which maps the config onto the record of the row's
 * class, and CheckConfigReferences, which looks up the decks and symbols the config names. The
 * deck must have its classes registered first, which is what BuildRegistry does, because the
 * record check finds a class through it. A finding does not end the pass: the rows after it are
 * still checked.
 */
#include "app/sim/Linter.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/GameDeck.h"
#include "core/SymbolConfig.h"

namespace com::ostrune::fennicrest::lint {

namespace {

constexpr int kMaxAnim = 3;

// substr cuts the count down to what is left, so a string shorter than the prefix compares unequal
// instead of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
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
    // In `symbol 7: config field "x": too large` the first match is the quote that closes x;
    // skipping its 3 characters leaves `too large`. A text without that mark is returned whole.
    auto at = text.find("\": ");
    return at == std::string::npos ? text : text.substr(at + 3);
}

}  // namespace

// Registers the classes on an empty deck, so that no prototype config is mapped yet: each
// row is mapped on its own below and a bad one does not hide the others.
void Linter::BuildRegistry(GameDeck& deck) {
    // The deck is the current instance only while its classes register; the previous one, which
    // may be null, is put back afterwards.
    GameDeck* previous = GameDeck::InstancePtr();
    GameDeck::SetInstance(&deck);
    try {
        deck.RegistClass();
    } catch (const std::exception& e) {
        // Turned into a finding here, a std::exception still lets control reach the restore below.
        Report("symbol registry", "", e.what());
    }
    GameDeck::SetInstance(previous);
}

void Linter::LintSymbols(const GameDeck& deck) {
    ReportRepeatedIds("symbol", _symbols.Table);
    for (const auto& row : _symbols.Table) {
        std::string w = Row("symbol", row.id);
        // Besides the two special ids, 1001 is the first one accepted: 0, negatives and 3 to 1000
        // are reported.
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
        CheckClassRules(w, row, deck);
        if (row.desc.empty()) Report(w, "desc", "empty; the detail panel shows no text");
        CheckMarkup(w, "desc", row.desc);
    }

    // The special rows are looked up after the loop, since a row that is missing altogether cannot
    // show up in it.
    const auto* empty = _symbols.Find(kEmptyId);
    std::string we = Row("symbol", kEmptyId);
    if (!empty) {
        Report(we, "id", "missing; the board fills every free cell with the empty mark");
    } else {
        if (empty->clss != "s1") Report(we, "clss", "the empty mark must use class \"s1\"");
        if (empty->type != 1) Report(we, "type", "the empty mark must be a mark (1)");
        // Empty marks are dropped at every spin without going back to the supply.
        if (empty->count == 0) {
            // A negative count draws no finding; 0 and positive counts get different messages
            // because they fail at different times.
            Report(we, "count", "is 0; free cells could never be filled");
        } else if (empty->count > 0) {
            Report(we, "count",
                   "is " + std::to_string(empty->count) +
                       "; empty marks never return to the supply, so it runs out: use -1");
        }
    }
    // Unlike the empty mark, a missing lock mark is not reported.
    if (const auto* lock = _symbols.Find(kLockId)) {
        std::string wl = Row("symbol", kLockId);
        if (lock->clss != "s2") Report(wl, "clss", "the lock mark must use class \"s2\"");
        if (lock->type != 1) Report(wl, "type", "the lock mark must be a mark (1)");
    }
}

// The row's config must map onto the record of its class, field by field.
void Linter::CheckConfigRecord(const std::string& w, const SymbolTable::Data& row,
                               const GameDeck& deck) {
    const GameDeck::ClassEntry* entry = deck.FindClass(row.clss);
    if (!entry) {
        Report(w, "clss", "class " + Quote(row.clss) + " is not registered");
        return;
    }
    // Null and {} both count as no config. A class without a record accepts either, while a class
    // with one refuses null and lets {} go on to the mapping.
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
        // The mapped record is thrown away: what matters here is whether FromJson throws.
        entry->makeConfig()->FromJson(row.config, row.id);
    } catch (const ConfigMapError& e) {
        // An error about the config as a whole carries the field name "config", which must not
        // become "config.config".
        Report(w, e.Field == "config" ? "config" : "config." + e.Field, MapErrorDetail(e));
        return;
    } catch (const std::exception& e) {
        Report(w, "config", e.what());
        return;
    }
    // A fresh record written back to JSON gives the field names the class knows and the values
    // they keep when a row leaves them out. The two loops below compare the keys in both
    // directions.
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
void Linter::CheckConfigReferences(const std::string& w, const SymbolTable::Data& row) {
    if (!row.config.is_object()) return;
    for (const auto& [key, value] : row.config.items()) {
        std::string field = "config." + key;
        // These are prefix tests, so numbered or suffixed keys such as "deck2" are covered too.
        // "spawndeck" needs its own test because it does not begin with "deck".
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
            // Symbol ids sit at the odd positions: of [5, 1001, 7, 1002] the loop looks up 1001
            // and 1002. Here 0 is not exempt as it is for the single symbol fields.
            for (size_t i = 1; i < value.size(); i += 2) {
                if (value[i].is_number_integer() && !SymbolExists(value[i].get<int>())) {
                    Report(w, field,
                           "symbol " + value[i].dump() + " (element " + std::to_string(i) +
                               ") does not exist");
                }
            }
            // With three elements the loop has looked at index 1 only, and the element at index 2
            // has no partner.
            if (value.size() % 2 != 0) {
                Report(w, field, "odd number of elements; the last one is ignored");
            }
        }
    }
}

}  // namespace com::ostrune::fennicrest::lint
