/*
 * Loads the tables into an instance of its own, runs the linter over them and turns the outcome
 * into printed lines and an exit status. A load failure ends the lint early with a single line,
 * because the linter needs complete tables to look at.
 */
#include "app/sim/Lint.h"

#include <spdlog/spdlog.h>

#include <string>

#include "app/sim/Linter.h"
#include "data/GameTables.h"
#include "data/TableLoadError.h"

namespace com::ostrune::fennicrest {

namespace {

// A load error in the same "table row field: message" shape as the findings.
std::string DescribeLoadError(const TableLoadError& e) {
    const auto& at = e.Location();
    std::string text = at.table.empty() ? "tables" : at.table;
    if (at.rowId) {
        text += " row " + std::to_string(*at.rowId);
    } else if (at.row >= 0) {
        // Rows are counted from 0 internally and shown from 1, so row 4 without an id reads "row
        // #5".
        text += " row #" + std::to_string(at.row + 1);
    }
    if (!at.field.empty()) text += " field " + at.field;
    return text + ": " + e.Detail();
}

// Keeps the loaders' information lines out of the lint's own output.
class QuietLog {
  public:
    QuietLog() : _level(spdlog::get_level()) {
        // Only ever raises the threshold; a stricter level already set, such as errors only,
        // stays.
        if (_level < spdlog::level::warn) spdlog::set_level(spdlog::level::warn);
    }
    ~QuietLog() { spdlog::set_level(_level); }

  private:
    spdlog::level::level_enum _level;
};

}  // namespace

int RunLint(const std::filesystem::path& tablesDir, std::ostream& out) {
    QuietLog quiet;
    GameTables tables;
    try {
        tables.LoadFromDirectory(tablesDir);
    } catch (const TableLoadError& e) {
        out << DescribeLoadError(e) << "\n";
        return 2;
    } catch (const std::exception& e) {
        out << "tables: " << e.what() << "\n";
        return 2;
    }
    int findings = lint::Linter(tables, out).Run();
    if (findings == 0) {
        out << "lint: ok\n";
        return 0;
    }
    out << "lint: " << findings << (findings == 1 ? " finding" : " findings") << "\n";
    return 1;
}

}  // namespace com::ostrune::fennicrest
