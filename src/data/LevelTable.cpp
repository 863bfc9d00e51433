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
    auto index = static_cast<size_t>(current - Table.data()) + 1;
    return index < Table.size() ? &Table[index] : nullptr;
}

void from_json(const nlohmann::ordered_json& j, LevelTable::Data& d) {
    RowReader r(j);
    r.Required("id", d.id);
    r.Required("init", d.init);
    r.Required("gHead", d.gHead);
    r.Required("gDark", d.gDark);
    r.Required("gName", d.gName);
    r.Required("height", d.height);
    r.Required("weight", d.weight);
    r.Required("d1", d.d1);
    r.Required("d2", d.d2);
    r.Required("d3", d.d3);
    r.Required("gDesc", d.gDesc);
}

void to_json(nlohmann::ordered_json& j, const LevelTable::Data& d) {
    j = nlohmann::ordered_json{{"id", d.id},         {"init", d.init},   {"gHead", d.gHead},
                               {"gDark", d.gDark},   {"gName", d.gName}, {"height", d.height},
                               {"weight", d.weight}, {"d1", d.d1},       {"d2", d.d2},
                               {"d3", d.d3},         {"gDesc", d.gDesc}};
}

void from_json(const nlohmann::ordered_json& j, LevelTable& t) {
    t.Table = ReadTableRows<LevelTable::Data>(j);
}

}  // namespace com::ostrune::fennicrest
