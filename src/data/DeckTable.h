#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// File "deck": named lists of symbol ids, used by symbol configurations and by
// the "<deck=" markup.
class DeckTable : public DataTable {
  public:
    struct Data {
        int id = 0;            // unique
        std::string elements;  // comma-separated symbol ids
    };

    std::vector<Data> Table;

    // Parses every row's list once: behaviours ask for decks many times a spin.
    // Throws TableLoadError on a repeated deck id.
    void OnLoad() override;

    // First row with the id, or nullptr.
    const Data* Find(int id) const;
    // The cached list of the deck; the same object on every call. An unknown id
    // (or a table not yet through OnLoad) gives an empty list and is logged.
    const std::vector<int>& Elements(int id) const;

    // Lookup on GameTables::Instance().
    static const std::vector<int>& Get(int id);

  private:
    std::unordered_map<int, std::vector<int>> _cache;
};

void from_json(const nlohmann::ordered_json& j, DeckTable::Data& d);
void to_json(nlohmann::ordered_json& j, const DeckTable::Data& d);
void from_json(const nlohmann::ordered_json& j, DeckTable& t);

}  // namespace com::ostrune::fennicrest
