/*
 * Loads the tasks from JSON and steps through them in file order. The row-level from_json reads
 * and range-checks one task, and the table-level one then hands all rows to CheckTaskTable. Next
 * finds its place by id through Find, so it relies on the unique ids which that check enforces.
 * Returned pointers lead into Table and become invalid when it is replaced.
 */
#include "data/TaskTable.h"

#include "data/Extensions.h"
#include "data/TableLimits.h"
#include "data/TableRows.h"

namespace com::ostrune::fennicrest {

const TaskTable::Data* TaskTable::Find(int id) const {
    for (const auto& row : Table) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

const TaskTable::Data* TaskTable::FirstOfLevel(int level) const {
    for (const auto& row : Table) {
        if (row.level == level) return &row;
    }
    return nullptr;
}

const TaskTable::Data* TaskTable::FinalOfLevel(int level) const {
    const Data* last = nullptr;
    for (const auto& row : Table) {
        // No early return here: a later match replaces an earlier one.
        if (row.level == level && row.end == EndFinal) last = &row;
    }
    return last;
}

const TaskTable::Data* TaskTable::Next(int id) const {
    const Data* current = Find(id);
    if (current == nullptr) return nullptr;
    if (current->end == EndRepeat) return current;
    // The next row may belong to another level, since only file order counts. A final task gets no
    // special case: it too is followed by the row after it.
    auto index = static_cast<size_t>(current - Table.data()) + 1;
    return index < Table.size() ? &Table[index] : nullptr;
}

void from_json(const nlohmann::ordered_json& j, TaskTable::Data& d) {
    RowReader r(j);
    r.Required("id", d.id);
    r.Optional("level", d.level);
    r.Optional("end", d.end);
    // When spins is left out, a new row keeps 0 and fails the range check below, so the field is
    // needed in practice.
    r.Optional("spins", d.spins);
    r.Optional("goal", d.goal);
    r.Optional("reroll", d.reroll);
    r.Optional("remove", d.remove);
    r.Optional("item", d.item);
    r.Optional("itemVideo", d.itemVideo);
    r.Optional("firstRare", d.firstRare);
    // The first-turn offer has three options, one rarity each.
    RowReader::Range("spins", d.spins, 1, TableLimits::MaxSpins);
    RowReader::Range("goal", d.goal, -TableLimits::MaxGoal, TableLimits::MaxGoal);
    RowReader::Range("reroll", d.reroll, 0, TableLimits::MaxTokens);
    RowReader::Range("remove", d.remove, 0, TableLimits::MaxTokens);
    RowReader::Range("item", d.item, 0, TableLimits::MaxItemOffers);
}

void to_json(nlohmann::ordered_json& j, const TaskTable::Data& d) {
    j = nlohmann::ordered_json{{"id", d.id},
                               {"level", d.level},
                               {"end", d.end},
                               {"spins", d.spins},
                               {"goal", d.goal},
                               {"reroll", d.reroll},
                               {"remove", d.remove},
                               {"item", d.item},
                               {"itemVideo", d.itemVideo},
                               {"firstRare", d.firstRare}};
}

void from_json(const nlohmann::ordered_json& j, TaskTable& t) {
    t.Table = ReadTableRows<TaskTable::Data>(j);
    // Runs after the assignment because it needs the whole table; if it throws, t already holds
    // the new rows.
    CheckTaskTable(t);
}

}  // namespace com::ostrune::fennicrest
