/*
 * Gathers the figures of a run and turns them into the result popup's text. SummariseRun reads the
 * controller, the tables, the archive and the slot into a plain struct, and a missing source
 * leaves its fields at zero or empty. SummaryText then works from that struct and the string table
 * alone.
 */
#include "ui/RunSummary.h"

#include "core/Draws.h"
#include "core/GameController.h"
#include "core/GameSlot.h"
#include "core/Tables.h"
#include "data/Extensions.h"
#include "data/LevelTable.h"
#include "data/StringTable.h"
#include "data/TaskTable.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest {

namespace {

// Spins of the level's tasks before the current one, in file order, plus this task's.
int SpinsOfLevel(const TaskTable& tasks, const TaskTable::Data& current, int turn) {
    int spins = turn;
    // The current task's own row is not added, as its spins come from `turn`: earlier rows of 5
    // and 7 spins and a turn of 3 give 15.
    for (const auto& row : tasks.Table) {
        if (row.id == current.id) break;
        if (row.level == current.level) spins += row.spins;
    }
    return spins;
}

// The level a win of `level` opens: the next row, unless it is open already.
std::string Unlocks(int level) {
    const LevelTable::Data* next = Table<LevelTable>().Next(level);
    // Without an open archive nobody can tell what is unlocked, so no level is named and
    // SummaryText leaves the line out.
    if (!next || !ArchiveManager::Initialized()) return {};
    if (Extensions::Contains(ArchiveManager::Archive().unlockLevels, next->id)) return {};
    return next->gName;
}

}  // namespace

RunSummary SummariseRun(bool paid, double bestSpin) {
    RunSummary s;
    const auto& controller = GameController::Instance();
    s.after = controller.Money;
    s.bestSpin = bestSpin;
    const TaskTable::Data* task = controller.GetCurrentTask();
    if (task) {
        s.due = task->goal;
        // Adds the goal back to undo the payment: 20 left after a goal of 50 means 70 earned.
        s.earned = controller.Money + task->goal;
        // For the level's third task this is 3 when paid and 2 when not.
        s.tasksPaid = TaskTable::Ordinal(task->id) - (paid ? 0 : 1);
        const TaskTable::Data* final = controller.GetFinalTask();
        s.tasks = TaskTable::Ordinal(final ? final->id : task->id);
        s.spins = SpinsOfLevel(Table<TaskTable>(), *task, controller.Turn);
        if (paid) s.unlocks = Unlocks(task->level);
    }
    // Empty cells and ids up to LockID are not counted.
    if (auto* slot = GameSlot::InstancePtr())
        for (const auto& symbol : slot->Symbols.Items())
            if (symbol && symbol->DataID > GameSlot::LockID) s.symbols += 1;
    return s;
}

std::string SummaryText(const RunSummary& s, bool win) {
    std::string text;
    auto line = [&text](const std::string& l) { text += (text.empty() ? "" : "\n") + l; };
    if (win) {
        line(StringTable::Format(MoneyLeftTextId, s.after));
        if (!s.unlocks.empty()) line(StringTable::Format(UnlockTextId, s.unlocks));
    } else {
        line(StringTable::Format(DueTextId, s.due, s.earned));
    }
    line(StringTable::Format(TasksPaidTextId, s.tasksPaid, s.tasks));
    line(StringTable::Format(RunTextId, s.spins, s.bestSpin, s.symbols));
    // Decoded once at the end, when the table texts and the level name are already in place.
    return Extensions::DecodeSymbolString(text);
}

}  // namespace com::ostrune::fennicrest
