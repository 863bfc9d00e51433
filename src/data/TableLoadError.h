#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace com::ostrune::fennicrest {

// A table file that cannot be used. The game ships its tables with the build, so
// this is a data bug to fix, not a state to recover from; the message names the
// table, the row and the field so the designer finds the spot at once.
class TableLoadError : public std::runtime_error {
  public:
    struct Where {
        std::string table;         // file name without extension, e.g. "deck"
        int row = -1;              // index in the "Table" array, -1 when not about a row
        std::optional<int> rowId;  // the row's "id" when it has a readable one
        std::string field;         // empty when not about a field
    };

    TableLoadError(Where where, std::string detail);

    const Where& Location() const { return _where; }
    const std::string& Detail() const { return _detail; }

    // The same error, placed at a row or in a table by an outer reader.
    TableLoadError AtRow(int row, std::optional<int> rowId) const;
    TableLoadError InTable(std::string table) const;

  private:
    static std::string Compose(const Where& where, const std::string& detail);

    Where _where;
    std::string _detail;
};

}  // namespace com::ostrune::fennicrest
