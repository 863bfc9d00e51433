#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "data/TableLoadError.h"

namespace com::ostrune::fennicrest {

// Reads the fields of one table row by name, strictly: a field that is present
// with the wrong JSON type is an error, whether it is required or not.
class RowReader {
  public:
    // Throws TableLoadError when the row is not a JSON object.
    explicit RowReader(const nlohmann::ordered_json& row);

    // Absent or null is an error.
    void Required(const char* key, int& out) const;
    void Required(const char* key, std::string& out) const;

    // Absent or null leaves `out` as it is (the row's default).
    void Optional(const char* key, int& out) const;
    void Optional(const char* key, std::string& out) const;
    // Any JSON value is accepted; absent gives null.
    void Optional(const char* key, nlohmann::ordered_json& out) const;

    // A value-level complaint about a field that was read fine.
    [[noreturn]] static void Fail(const char* key, const std::string& detail);
    // Fails unless low <= value <= high.
    static void Range(const char* key, int value, int low, int high);

  private:
    const nlohmann::ordered_json* Find(const char* key) const;

    const nlohmann::ordered_json& _row;
};

// The "id" of a row for error messages, when it is a usable integer.
std::optional<int> RowIdOf(const nlohmann::ordered_json& row);

// The rows of a table file: one object whose "Table" key holds the row array.
// Errors in a row are reported with the row's index and id.
template <class Row>
std::vector<Row> ReadTableRows(const nlohmann::ordered_json& tree);

// Checks the file shape and returns the row array.
const nlohmann::ordered_json& TableArrayOf(const nlohmann::ordered_json& tree);

template <class Row>
std::vector<Row> ReadTableRows(const nlohmann::ordered_json& tree) {
    const auto& rows = TableArrayOf(tree);
    std::vector<Row> result;
    result.reserve(rows.size());
    int index = 0;
    for (const auto& element : rows) {
        try {
            Row row{};
            element.get_to(row);
            result.push_back(std::move(row));
        } catch (const TableLoadError& e) {
            throw e.AtRow(index, RowIdOf(element));
        }
        ++index;
    }
    return result;
}

}  // namespace com::ostrune::fennicrest
