/*
 * Checks that the rarity weights can be drawn from and that each type of symbol dealt has weights
 * from the first task on. One walk over the rows collects the thresholds per type, and the
 * coverage check after it uses them.
 */
#include "app/sim/Linter.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace com::ostrune::fennicrest::lint {

void Linter::LintWeights() {
    std::map<int, int> lastTask;  // type -> highest task threshold so far
    std::set<int> fromFirst;      // types with a row that applies from task 1
    for (size_t i = 0; i < _weights.Table.size(); ++i) {
        const auto& row = _weights.Table[i];
        // Rows are named by their place in the table, counted from 1.
        std::string w = "weight row #" + std::to_string(i + 1);
        if (row.type < 1 || row.type > 3) Report(w, "type", "must be 1 (mark), 2 or 3");
        auto scales = WeightTable::Weights(row);
        int total = 0;
        for (int k = 0; k < kMaxRarity; ++k) {
            if (scales[k] < 0) Report(w, "class_" + std::to_string(k + 1), "negative weight");
            // Negative weights add 0, so they cannot cancel positive ones: -5, 5, 0, 0 totals 5
            // and is reported just for the negative weight.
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
        // Keeps the highest threshold, not the latest. With tasks 1, 5, 3, 4 for one type, both 3
        // and 4 are reported against 5. Rows of other types may stand in between.
        lastTask[row.type] = prev == lastTask.end() ? row.task : std::max(prev->second, row.task);
        if (row.task <= 1) fromFirst.insert(row.type);
    }
    // Types 1 and 2 must be covered in any case, type 3 just when the symbol table has a symbol of
    // that type.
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

}  // namespace com::ostrune::fennicrest::lint
