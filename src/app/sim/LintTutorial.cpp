/*
 * Checks that the tables still hold what the scripted tutorial relies on: its marks, a starting
 * board with symbol 1003, and a board large enough for its moves. The checks hang on the
 * tutorial's task row; without that row there are no findings.
 */
#include "app/sim/Linter.h"

#include <algorithm>
#include <string>

#include "data/Extensions.h"

namespace com::ostrune::fennicrest::lint {

namespace {

// The tutorial starts on this task, offers these marks and moves 1003 next to 1004 on row 2.
constexpr int kTutorialTask = 101;
// Fixed ids, so renumbering these symbols in the table means changing this list too.
constexpr int kTutorialSymbols[] = {1001, 1002, 1003, 1004};
constexpr int kTutorialRow = 2;

}  // namespace

void Linter::LintTutorial() {
    const auto* task = _tasks.Find(kTutorialTask);
    if (!task) return;
    for (int id : kTutorialSymbols) {
        if (!SymbolExists(id)) Report(Row("symbol", id), "id", "missing; the tutorial offers it");
    }
    if (const auto* level = _levels.Find(task->level)) {
        auto init = Extensions::ToIntArray(level->init);
        // Just the presence of 1003 in the list is checked, not where it starts.
        if (std::find(init.begin(), init.end(), 1003) == init.end()) {
            Report(Row("level", level->id), "init",
                   "the tutorial moves symbol 1003 next to 1004, so 1003 must start on the board");
        }
    }
    const auto* rows = _config.Find(ConfigTable::KeyBoardHeight);
    // Row 2 counted from 0 is the third row, so heights 1 and 2 are reported and 3 passes. Zero
    // and negative heights are not reported here.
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

}  // namespace com::ostrune::fennicrest::lint
