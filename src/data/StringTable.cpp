/*
 * Looks up texts by id and fills in their placeholders. Format in the header fetches the pattern
 * through Get, turns each argument into text with ArgText and passes both to FormatText. Get reads
 * the table held by GameTables, so that table has to be loaded first; until then it logs and
 * returns empty text.
 */
#include "data/StringTable.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>

#include "data/GameTables.h"
#include "data/TableRows.h"

namespace com::ostrune::fennicrest {

const StringTable::Data* StringTable::Find(int id) const {
    for (const auto& row : Table) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

std::string StringTable::Text(int id) const {
    if (const auto* row = Find(id)) return row->cn;
    spdlog::error("string {} is not in the string table", id);
    return {};
}

std::string StringTable::Get(int id) {
    const auto* table = GameTables::Instance().GetTable<StringTable>();
    if (table == nullptr) {
        spdlog::error("string {} asked before the string table is loaded", id);
        return {};
    }
    return table->Text(id);
}

std::string StringTable::FormatText(std::string_view pattern,
                                    const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and not as
        // an argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                auto digits = pattern.substr(i + 1, close - i - 1);
                size_t index = 0;
                auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The whole content must be a number: "{1x}" stops from_chars early and stays as
                // written, as does an index equal to args.size().
                if (ec == std::errc() && end == digits.data() + digits.size() &&
                    index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
                spdlog::warn("format item \"{}\" has no argument in \"{}\"",
                             pattern.substr(i, close - i + 1), pattern);
            }
        }
        // After a failed item only the brace is copied and scanning resumes right behind it:
        // "{a{0}" with the argument "x" gives "{ax".
        out += c;
        ++i;
    }
    return out;
}

std::string StringTable::ArgText(double v) {
    // Money is a double: whole values must read "1500", not "1.5e+03".
    if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 1e15) {
        // Below 1e15 a double holds whole numbers exactly, so the cast loses nothing and cannot
        // overflow.
        return std::to_string(static_cast<long long>(v));
    }
    // Fixed notation can be long: the largest double has 309 digits before the point, and tiny
    // ones need over 320 characters.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (ec != std::errc()) return std::to_string(v);
    return std::string(buffer, end);
}

void from_json(const nlohmann::ordered_json& j, StringTable::Data& d) {
    RowReader r(j);
    r.Required("id", d.id);
    r.Optional("cn", d.cn);
}

void to_json(nlohmann::ordered_json& j, const StringTable::Data& d) {
    j = nlohmann::ordered_json{{"id", d.id}, {"cn", d.cn}};
}

void from_json(const nlohmann::ordered_json& j, StringTable& t) {
    t.Table = ReadTableRows<StringTable::Data>(j);
}

}  // namespace com::ostrune::fennicrest
