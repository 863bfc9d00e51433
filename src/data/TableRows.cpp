/*
 * Checks and converts JSON values for the table loaders. ReadTableRows in the header gets the
 * array from TableArrayOf and converts each element, which the row's from_json does through a
 * RowReader. A failure in a field knows only that field at first; ReadTableRows catches it and
 * adds the row's index and the id found by RowIdOf.
 */
#include "data/TableRows.h"

#include <limits>

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

namespace {

std::string Describe(const ordered_json& value) {
    std::string text = value.dump();
    // Keeps a large nested value from flooding the message; the limit counts bytes.
    constexpr size_t kLimit = 40;
    if (text.size() > kLimit) text = text.substr(0, kLimit) + "...";
    return std::string(value.type_name()) + " " + text;
}

bool FitsInt(const ordered_json& value) {
    // Has to come first: is_number_integer is true for unsigned values too, and int64_t would turn
    // very large ones negative.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    }
    if (value.is_number_integer()) {
        auto v = value.get<int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    return false;
}

void ReadInt(const char* key, const ordered_json& value, int& out) {
    // A float is refused even when it is whole, so 5.0 is an error and 5 is not.
    if (!value.is_number_integer()) {
        RowReader::Fail(key, "expected an integer, got " + Describe(value));
    }
    if (!FitsInt(value)) RowReader::Fail(key, "integer out of 32-bit range: " + value.dump());
    out = value.get<int>();
}

void ReadString(const char* key, const ordered_json& value, std::string& out) {
    if (!value.is_string()) RowReader::Fail(key, "expected a string, got " + Describe(value));
    out = value.get<std::string>();
}

}  // namespace

// Only a reference is kept, so the JSON row must outlive the reader.
RowReader::RowReader(const ordered_json& row) : _row(row) {
    if (!row.is_object()) {
        throw TableLoadError({}, "expected a row object, got " + Describe(row));
    }
}

const ordered_json* RowReader::Find(const char* key) const {
    auto it = _row.find(key);
    return it == _row.end() ? nullptr : &*it;
}

void RowReader::Fail(const char* key, const std::string& detail) {
    TableLoadError::Where where;
    where.field = key;
    throw TableLoadError(std::move(where), detail);
}

void RowReader::Range(const char* key, int value, int low, int high) {
    if (value < low || value > high)
        Fail(key, "holds " + std::to_string(value) + ", outside " + std::to_string(low) + " to " +
                      std::to_string(high));
}

void RowReader::Required(const char* key, int& out) const {
    const auto* value = Find(key);
    // Fail does not return, so value is not a null pointer when it is dereferenced below.
    if (value == nullptr || value->is_null()) Fail(key, "missing");
    ReadInt(key, *value, out);
}

void RowReader::Required(const char* key, std::string& out) const {
    const auto* value = Find(key);
    if (value == nullptr || value->is_null()) Fail(key, "missing");
    ReadString(key, *value, out);
}

void RowReader::Optional(const char* key, int& out) const {
    const auto* value = Find(key);
    if (value != nullptr && !value->is_null()) ReadInt(key, *value, out);
}

void RowReader::Optional(const char* key, std::string& out) const {
    const auto* value = Find(key);
    if (value != nullptr && !value->is_null()) ReadString(key, *value, out);
}

void RowReader::Optional(const char* key, ordered_json& out) const {
    const auto* value = Find(key);
    // Unlike the other two overloads, this one overwrites out when the key is absent.
    out = value != nullptr ? *value : ordered_json();
}

std::optional<int> RowIdOf(const ordered_json& row) {
    if (!row.is_object()) return std::nullopt;
    auto it = row.find("id");
    // Gives up without throwing: ReadTableRows calls this while handling an error, and a new
    // exception would hide the first one.
    if (it == row.end() || !FitsInt(*it)) return std::nullopt;
    return it->get<int>();
}

const ordered_json& TableArrayOf(const ordered_json& tree) {
    if (!tree.is_object()) {
        throw TableLoadError({}, "expected a JSON object with a \"Table\" array, got " +
                                     std::string(tree.type_name()));
    }
    auto it = tree.find("Table");
    if (it == tree.end()) throw TableLoadError({}, "no \"Table\" key");
    if (!it->is_array()) {
        throw TableLoadError({}, "\"Table\" is not an array but " + std::string(it->type_name()));
    }
    // Refers into tree, which has to stay alive while the rows are read.
    return *it;
}

}  // namespace com::ostrune::fennicrest
