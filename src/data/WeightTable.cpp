/*
 * Converts weight rows to and from JSON and picks the row that applies to a given type and
 * ordinal. Find relies on the order of the rows in Table, so changing that order changes its
 * answers.
 */
#include "data/WeightTable.h"

#include "data/TableLimits.h"
#include "data/TableRows.h"

namespace com::ostrune::fennicrest {

const WeightTable::Data* WeightTable::Find(int type, int taskOrdinal) const {
    const Data* found = nullptr;
    for (const auto& row : Table) {
        // A later match replaces an earlier one, so rows of one type are meant to stand in
        // ascending task order. With tasks 1, 5 and 9 and ordinal 7, the row with task 5 is
        // returned.
        if (row.type == type && row.task <= taskOrdinal) found = &row;
    }
    return found;
}

void from_json(const nlohmann::ordered_json& j, WeightTable::Data& d) {
    RowReader r(j);
    r.Required("type", d.type);
    r.Required("task", d.task);
    r.Optional("class_1", d.class_1);
    r.Optional("class_2", d.class_2);
    r.Optional("class_3", d.class_3);
    r.Optional("class_4", d.class_4);
    RowReader::Range("class_1", d.class_1, 0, TableLimits::MaxNumber);
    RowReader::Range("class_2", d.class_2, 0, TableLimits::MaxNumber);
    RowReader::Range("class_3", d.class_3, 0, TableLimits::MaxNumber);
    RowReader::Range("class_4", d.class_4, 0, TableLimits::MaxNumber);
}

void to_json(nlohmann::ordered_json& j, const WeightTable::Data& d) {
    j = nlohmann::ordered_json{{"type", d.type},       {"task", d.task},
                               {"class_1", d.class_1}, {"class_2", d.class_2},
                               {"class_3", d.class_3}, {"class_4", d.class_4}};
}

void from_json(const nlohmann::ordered_json& j, WeightTable& t) {
    t.Table = ReadTableRows<WeightTable::Data>(j);
}

}  // namespace com::ostrune::fennicrest
