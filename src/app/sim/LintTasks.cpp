/*
 * Checks the task table in two ways: each row by itself, including whether its first-turn and item
 * offers can be filled, and then the chain of rows that a level plays through. LintTasks walks the
 * rows first and afterwards calls LintTaskChain for each level of the level table. Offerable
 * answers the offer questions from the symbol table and the order of the levels. The order of the
 * task rows matters, since a chain is followed by position and not by id.
 */
#include "app/sim/Linter.h"

#include <set>
#include <string>

#include "data/Extensions.h"

namespace com::ostrune::fennicrest::lint {

// Whether the dealer can draw a symbol of this type and rarity during the level.
bool Linter::Offerable(int type, int rarity, int level) const {
    // An unknown level gives position -1. No unlocking position can be both at least 0 and at most
    // -1, so the answer is then false.
    int at = LevelPosition(level);
    for (const auto& s : _symbols.Table) {
        // The count must be positive, so a mark with count -1, as the empty mark should have, does
        // not make a rarity offerable.
        if (s.type != type || s.rarity != rarity || s.count <= 0) continue;
        int unlockedBy = LevelPosition(s.level);
        // Positions are compared, not ids. With levels 20 and 10 in that order, a symbol of level
        // 20 can be offered in level 10, since 0 <= 1.
        if (unlockedBy >= 0 && unlockedBy <= at) return true;
    }
    return false;
}

void Linter::LintTasks() {
    ReportRepeatedIds("task", _tasks.Table);
    for (const auto& row : _tasks.Table) {
        std::string w = Row("task", row.id);
        // Guards the offer checks below. Without it, a row with an unknown level would also be
        // reported for each offer, as Offerable is false there.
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
        // CheckIntList has just reported the pieces that are not integers; the checks from here on
        // see the parsed values.
        auto rare = Extensions::ToIntArray(row.firstRare);
        if (rare.size() < 3) {
            Report(w, "firstRare",
                   "lists " + std::to_string(rare.size()) +
                       (rare.size() == 1 ? " rarity" : " rarities") +
                       "; the first-turn offer needs three");
        }
        // Keeps a rarity listed twice from being reported twice: "1,1,2" without an offerable mark
        // of rarity 1 gives one finding.
        std::set<int> reported;
        for (size_t i = 0; i < rare.size(); ++i) {
            int r = rare[i];
            if (r < 1 || r > kMaxRarity) {
                // Values past the third are still checked for range, but not for an offer, because
                // the first turn uses three.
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
            // One offerable rarity of type 2 is enough to pass.
            for (int r = 1; r <= kMaxRarity; ++r) any = any || Offerable(2, r, row.level);
            if (!any) Report(w, "item", "item offers, but no item can be offered");
        }
    }
    for (const auto& level : _levels.Table) LintTaskChain(level.id);
}

// Follows the tasks of a level the way the game loop does: from its first row, one row on
// after every task, until a repeating task.
void Linter::LintTaskChain(int level) {
    const auto& rows = _tasks.Table;
    std::string wl = Row("level", level);
    size_t i = 0;
    while (i < rows.size() && rows[i].level != level) ++i;
    // The scan ran off the table, so there is no chain to follow. Past this point rows[i] is the
    // level's first row.
    if (i == rows.size()) {
        Report(wl, "id", "no task belongs to this level");
        return;
    }
    const TaskTable::Data* final = _tasks.FinalOfLevel(level);
    if (!final) Report(wl, "id", "no final task (end 1); the level can never be won");

    std::set<size_t> visited;
    bool passedFinal = false;
    int ordinal = 1;
    // Ends at a repeating task, a row of another level or the end of the table. Since i grows on
    // each pass, it cannot loop forever.
    for (;; ++i, ++ordinal) {
        const auto& t = rows[i];
        // Cannot hold on the first pass, as the chain starts on a row of this level, so rows[i -
        // 1] exists.
        if (t.level != level) {
            Report(Row("task", rows[i - 1].id), "end",
                   "the next row, task " + std::to_string(t.id) + ", belongs to level " +
                       std::to_string(t.level) + "; end the chain with a task of end 2");
            break;
        }
        visited.insert(i);
        // The ordinal counts the rows of the chain from 1: the third task needs an id ending in
        // 03, such as 103.
        if (TaskTable::Ordinal(t.id) != ordinal) {
            Report(Row("task", t.id), "id",
                   "is task " + std::to_string(ordinal) + " of level " + std::to_string(level) +
                       ", so id % 100 must be " + std::to_string(ordinal));
        }
        // Compared by address, so a repeated id cannot pass for the final row. This has to come
        // before the test for a repeating task, which leaves the loop.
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
    // Catches rows of the level that lie behind the end of its chain. The final task is left out,
    // as it has its own finding above when it is not reached.
    for (size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].level == level && !visited.count(k) && &rows[k] != final) {
            Report(Row("task", rows[k].id), "level",
                   "never reached from the first task of level " + std::to_string(level));
        }
    }
}

}  // namespace com::ostrune::fennicrest::lint
