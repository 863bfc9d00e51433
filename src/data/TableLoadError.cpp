/*
 * Builds the error message from a location and a detail text; since runtime_error fixes its
 * message at construction, AtRow and InTable return a new error with the location filled in
 * further instead of changing this one.
 */
#include "data/TableLoadError.h"

#include <utility>

namespace com::ostrune::fennicrest {

// Compose reads both parameters before they are moved from, because the base class is initialized
// before the members.
TableLoadError::TableLoadError(Where where, std::string detail)
    : std::runtime_error(Compose(where, detail)),
      _where(std::move(where)),
      _detail(std::move(detail)) {}

TableLoadError TableLoadError::AtRow(int row, std::optional<int> rowId) const {
    Where where = _where;
    where.row = row;
    where.rowId = rowId;
    return TableLoadError(std::move(where), _detail);
}

TableLoadError TableLoadError::InTable(std::string table) const {
    Where where = _where;
    where.table = std::move(table);
    return TableLoadError(std::move(where), _detail);
}

// Empty parts are left out. Table "task", row 3, id 104, field "goal" and detail "missing" give:
// table "task": row 3 (id 104): field "goal": missing
std::string TableLoadError::Compose(const Where& where, const std::string& detail) {
    std::string text;
    auto part = [&text](const std::string& piece) {
        if (!text.empty()) text += ": ";
        text += piece;
    };
    if (!where.table.empty()) part("table \"" + where.table + "\"");
    if (where.row >= 0) {
        std::string row = "row " + std::to_string(where.row);
        if (where.rowId) row += " (id " + std::to_string(*where.rowId) + ")";
        part(row);
    }
    if (!where.field.empty()) part("field \"" + where.field + "\"");
    part(detail);
    return text;
}

}  // namespace com::ostrune::fennicrest
