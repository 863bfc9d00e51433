#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// File "local": every text the game shows, by numeric id.
class StringTable : public DataTable {
  public:
    struct Data {
        int id = 0;
        std::string cn;  // may hold "{0}"-style placeholders and designer markup
    };

    std::vector<Data> Table;

    // First row with the id, or nullptr.
    const Data* Find(int id) const;
    // `cn` of the id; empty (and logged) when the id is missing.
    std::string Text(int id) const;

    // Lookups on GameTables::Instance().
    static std::string Get(int id);
    template <class... Args>
    static std::string Format(int id, const Args&... args) {
        return FormatText(Get(id), {ArgText(args)...});
    }

    // Composite formatting: "{n}" becomes args[n]; "{{" and "}}" stand for braces.
    // A placeholder without an argument (or any other brace text) is kept as written.
    static std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

    static std::string ArgText(std::string_view s) { return std::string(s); }
    static std::string ArgText(const char* s) { return s; }
    static std::string ArgText(const std::string& s) { return s; }
    static std::string ArgText(std::integral auto v) { return std::to_string(v); }
    // Shortest text that reads back the same value, never in exponent form.
    static std::string ArgText(double v);
};

void from_json(const nlohmann::ordered_json& j, StringTable::Data& d);
void to_json(nlohmann::ordered_json& j, const StringTable::Data& d);
void from_json(const nlohmann::ordered_json& j, StringTable& t);

}  // namespace com::ostrune::fennicrest
