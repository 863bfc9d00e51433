/*
 * Reads rarity rows from JSON and finds them by id with a linear scan, handing out pointers into
 * Table that a reload invalidates.
 */
#include "data/RareTable.h"

#include "data/TableRows.h"

namespace com::ostrune::fennicrest {

const RareTable::Data* RareTable::Find(int id) const {
    for (const auto& row : Table) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

void from_json(const nlohmann::ordered_json& j, RareTable::Data& d) {
    RowReader r(j);
    // Only id is mandatory; an absent or null text keeps the empty string a new row starts with.
    r.Required("id", d.id);
    r.Optional("name", d.name);
    r.Optional("richName", d.richName);
    r.Optional("icon", d.icon);
}

void to_json(nlohmann::ordered_json& j, const RareTable::Data& d) {
    j = nlohmann::ordered_json{
        {"id", d.id}, {"name", d.name}, {"richName", d.richName}, {"icon", d.icon}};
}

void from_json(const nlohmann::ordered_json& j, RareTable& t) {
    t.Table = ReadTableRows<RareTable::Data>(j);
}

}  // namespace com::ostrune::fennicrest
