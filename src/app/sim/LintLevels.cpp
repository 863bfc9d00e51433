/*
 * Checks the level rows: the texts and portraits their cards show, and the starting marks in
 * `init` against the symbols, their supply and the size of the board.
 */
#include "app/sim/Linter.h"

#include <map>
#include <string>

#include "data/Extensions.h"

namespace com::ostrune::fennicrest::lint {

// Gives 0 when either size is missing, which makes LintLevels leave out its lock check instead of
// measuring against a wrong board.
int Linter::Cells() const {
    const auto* h = _config.Find(ConfigTable::KeyBoardHeight);
    const auto* w = _config.Find(ConfigTable::KeyBoardWidth);
    return h && w ? h->number * w->number : 0;
}

void Linter::LintLevels() {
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
        // Tallies the starting marks per id, so "5, 5, 8" gives two of 5 and one of 8, and each id
        // is judged once.
        std::map<int, int> uses;
        for (int id : Extensions::ToIntArray(row.init)) ++uses[id];
        for (const auto& [id, n] : uses) {
            const auto* symbol = _symbols.Find(id);
            if (!symbol) {
                // A negative supply sets no limit here. With a supply of 2, three listed marks are
                // a finding and two are not.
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
                   std::to_string(locks->second) + " lock marks but only " + std::to_string(cells) +
                       " cells");
        }
    }
}

}  // namespace com::ostrune::fennicrest::lint
