/*
 * Reads configuration rows from JSON and answers number or text lookups by id. The static getters
 * fetch the loaded table from GameTables and pass the id to Number or Str, which scan the rows
 * through Find. A missing table or id is logged and gives a default value, so a lookup does not
 * stop the caller.
 */
#include "data/ConfigTable.h"

#include <spdlog/spdlog.h>

#include "data/GameTables.h"
#include "data/TableLimits.h"
#include "data/TableRows.h"

namespace com::ostrune::fennicrest {

const ConfigTable::Data* ConfigTable::Find(int id) const {
    for (const auto& row : Table) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// A row's own number may also be 0, so the result alone does not tell a missing key from a stored
// zero; the log does.
int ConfigTable::Number(int id) const {
    if (const auto* row = Find(id)) return row->number;
    spdlog::error("config key {} is not in the config table", id);
    return 0;
}

std::string ConfigTable::Str(int id) const {
    if (const auto* row = Find(id)) return row->str;
    spdlog::error("config key {} is not in the config table", id);
    return {};
}

int ConfigTable::GetInt(int id) {
    const auto* table = GameTables::Instance().GetTable<ConfigTable>();
    if (table == nullptr) {
        spdlog::error("config key {} asked before the config table is loaded", id);
        return 0;
    }
    return table->Number(id);
}

std::string ConfigTable::GetString(int id) {
    const auto* table = GameTables::Instance().GetTable<ConfigTable>();
    if (table == nullptr) {
        spdlog::error("config key {} asked before the config table is loaded", id);
        return {};
    }
    return table->Str(id);
}

void from_json(const nlohmann::ordered_json& j, ConfigTable::Data& d) {
    RowReader r(j);
    r.Required("id", d.id);
    r.Optional("number", d.number);
    r.Optional("str", d.str);
}

void to_json(nlohmann::ordered_json& j, const ConfigTable::Data& d) {
    j = nlohmann::ordered_json{{"id", d.id}, {"number", d.number}, {"str", d.str}};
}

void from_json(const nlohmann::ordered_json& j, ConfigTable& t) {
    t.Table = ReadTableRows<ConfigTable::Data>(j);
    // The board must fit on a screen: a board of 100 x 100 would take every run's memory.
    for (int key : {ConfigTable::KeyBoardHeight, ConfigTable::KeyBoardWidth}) {
        const auto* row = t.Find(key);
        // A board side without a row passes this check; a present one must lie from 1 to
        // MaxBoardSide.
        if (!row) continue;
        try {
            RowReader::Range("number", row->number, 1, TableLimits::MaxBoardSide);
        } catch (const TableLoadError& e) {
            // Range is given only the field, so the row's place is added here. The pointer
            // difference from the first element is a zero-based position, 2 for the third row.
            throw e.AtRow(static_cast<int>(row - t.Table.data()), row->id);
        }
    }
}

}  // namespace com::ostrune::fennicrest
