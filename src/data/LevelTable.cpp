/*
 * Loads level rows from JSON through ReadTableRows, which calls the row-level from_json for each
 * element, and answers lookups with pointers into Table that a reload invalidates.
 */
#include "data/LevelTable.h"

#include "data/TableRows.h"

namespace com::ostrune::fennicrest {

const LevelTable::Data* LevelTable::Find(int id) const {
    for (const auto& row : Table) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

const LevelTable::Data* LevelTable::Next(int id) const {
    const Data* current = Find(id);
    if (current == nullptr) return nullptr;
    // Find returns a pointer into Table, so subtracting data() gives the row's index. With ids 5,
    // 9, 7 in the file, Next(9) computes 2 and returns the row with id 7; Next(7) computes 3, the
    // table size, and returns nullptr.
    auto index = static_cast<size_t>(current - Table.data()) + 1;
    return index < Table.size() ? &Table[index] : nullptr;
}

void from_json(const nlohmann::ordered_json& j, LevelTable::Data& d) {
    RowReader r(j);
    r.Required("id", d.id);
    r.Optional("init", d.init);
    r.Optional("gHead", d.gHead);
    r.Optional("gDark", d.gDark);
    r.Optional("gName", d.gName);
    r.Optional("height", d.height);
    r.Optional("weight", d.weight);
    r.Optional("d1", d.d1);
    r.Optional("d2", d.d2);
    r.Optional("d3", d.d3);
    r.Optional("gDesc", d.gDesc);
}

void to_json(nlohmann::ordered_json& j, const LevelTable::Data& d) {
    j = nlohmann::ordered_json{{"id", d.id},         {"init", d.init},   {"gHead", d.gHead},
                               {"gDark", d.gDark},   {"gName", d.gName}, {"height", d.height},
                               {"weight", d.weight}, {"d1", d.d1},       {"d2", d.d2},
                               {"d3", d.d3},         {"gDesc", d.gDesc}};
}

void from_json(const nlohmann::ordered_json& j, LevelTable& t) {
    t.Table = ReadTableRows<LevelTable::Data>(j);
    // Table is already replaced at this point, so a throw here leaves it empty.
    if (t.Table.empty()) throw TableLoadError({}, "no levels: there is nothing to play");
}

}  // namespace com::ostrune::fennicrest
