/*
 * Checks that each rarity from 1 to kMaxRarity has a row with an icon and a rich name.
 */
#include "app/sim/Linter.h"

#include <string>

namespace com::ostrune::fennicrest::lint {

void Linter::LintRares() {
    ReportRepeatedIds("rare", _rares.Table);
    for (int r = 1; r <= kMaxRarity; ++r) {
        const auto* row = _rares.Find(r);
        std::string w = Row("rare", r);
        if (!row) {
            Report(w, "id", "missing; symbols use rarities 1 to 4");
            // Without a row there are no fields to look at.
            continue;
        }
        if (row->icon.empty()) Report(w, "icon", "empty; cards show no rarity badge");
        if (row->richName.empty()) Report(w, "richName", "empty");
    }
}

}  // namespace com::ostrune::fennicrest::lint
