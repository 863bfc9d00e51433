/*
 * Checks that each deck row has a well-formed, non-empty element list whose ids all exist as
 * symbols.
 */
#include "app/sim/Linter.h"

#include <set>
#include <string>

namespace com::ostrune::fennicrest::lint {

void Linter::LintDecks() {
    for (const auto& row : _decks.Table) {
        std::string w = Row("deck", row.id);
        CheckIntList(w, "elements", row.elements);
        const auto& ids = _decks.Elements(row.id);
        if (ids.empty()) Report(w, "elements", "empty");
        // A deck may list the same id several times; a missing symbol is still reported once per
        // deck.
        std::set<int> reported;
        for (int id : ids) {
            if (!SymbolExists(id) && reported.insert(id).second) {
                Report(w, "elements", "symbol " + std::to_string(id) + " does not exist");
            }
        }
    }
}

}  // namespace com::ostrune::fennicrest::lint
