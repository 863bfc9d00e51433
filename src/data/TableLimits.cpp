/*
 * Rejects table data that parses but cannot be played, by throwing TableLoadError.
 * CheckConfigNumbers looks at one symbol row while it is being read, so it leaves the row's index
 * and id to ReadTableRows. The table-wide checks run over finished rows and fill in index and id
 * themselves through RowError.
 */
#include "data/TableLimits.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/LevelTable.h"
#include "data/TableLoadError.h"
#include "data/TableRows.h"
#include "data/TaskTable.h"

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

namespace {

TableLoadError RowError(int index, int id, const char* field, const std::string& detail) {
    TableLoadError::Where where;
    where.row = index;
    where.rowId = id;
    where.field = field;
    return TableLoadError(std::move(where), detail);
}

}  // namespace

void CheckConfigNumbers(const ordered_json& config, const char* field) {
    // Iterative: the tree may be deep (up to the parser's nesting limit).
    std::vector<const ordered_json*> open{&config};
    while (!open.empty()) {
        const ordered_json& v = *open.back();
        open.pop_back();
        if (v.is_structured()) {
            // Iterating an object yields its values, so keys are not checked. The stack holds
            // pointers into config, which must not change during the walk.
            for (const auto& child : v) open.push_back(&child);
        } else if (v.is_number_integer()) {
            // Unsigned values are compared as uint64_t: read as int64_t, 18446744073709551615
            // would turn into -1 and pass. Fractions do not get here, as is_number_integer is
            // false for them.
            bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= static_cast<uint64_t>(TableLimits::MaxNumber)
                            : v.get<int64_t>() >= -TableLimits::MaxNumber &&
                                  v.get<int64_t>() <= TableLimits::MaxNumber;
            if (!fits)
                RowReader::Fail(field, "holds " + v.dump() + ", outside -" +
                                           std::to_string(TableLimits::MaxNumber) + " to " +
                                           std::to_string(TableLimits::MaxNumber));
        }
    }
}

void CheckTaskTable(const TaskTable& tasks) {
    const auto& rows = tasks.Table;
    if (rows.empty()) throw TableLoadError({}, "no tasks: a run has nothing to play");
    std::set<int> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        // TaskTable::Next finds its place by the first row with an id. With ids 101, 102, 101, 103
        // the step after 102 lands on the second 101, and the step after that leads back to 102,
        // so 103 is never reached.
        if (!seen.insert(rows[i].id).second)
            throw RowError(static_cast<int>(i), rows[i].id, "id",
                           "task " + std::to_string(rows[i].id) +
                               " is listed twice; the run would go round between the two");
    }
    // Walking a level from its first row, a repeating task before the final one is played for
    // ever: the level can never be won.
    std::set<int> walked;
    for (size_t first = 0; first < rows.size(); ++first) {
        int level = rows[first].level;
        if (!walked.insert(level).second) continue;
        // The walk ignores the level column, just as TaskTable::Next does. Within one level, end
        // values 0, 2, 1 throw at the second row, while 0, 1, 2 stop there before the repeat is
        // seen.
        for (size_t i = first; i < rows.size(); ++i) {
            if (rows[i].end == TaskTable::EndFinal) break;
            if (rows[i].end == TaskTable::EndRepeat)
                throw RowError(static_cast<int>(i), rows[i].id, "end",
                               "task " + std::to_string(rows[i].id) + " repeats before level " +
                                   std::to_string(level) +
                                   " reaches a final task (end 1): the level can never be won");
        }
    }
}

void CheckLevelsHaveTasks(const LevelTable& levels, const TaskTable& tasks) {
    for (size_t i = 0; i < levels.Table.size(); ++i) {
        const auto& level = levels.Table[i];
        // A level's id is matched against the level column of the tasks.
        if (!tasks.FirstOfLevel(level.id))
            throw RowError(static_cast<int>(i), level.id, "id",
                           "level " + std::to_string(level.id) +
                               " has no tasks in the task table: its run has nothing to play");
    }
}

}  // namespace com::ostrune::fennicrest
