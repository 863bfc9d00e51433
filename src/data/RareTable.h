#pragma once
#include <string>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// File "rare": one row per rarity (the game uses 1 to 4).
class RareTable : public DataTable {
  public:
    struct Data {
        int id = 0;
        std::string name;      // not read by the game, so it may be left out
        std::string richName;  // what the "<rare=" markup inserts
        std::string icon;      // badge sprite name in the symbol sheet
    };

    std::vector<Data> Table;

    // First row with the id, or nullptr.
    const Data* Find(int id) const;
};

void from_json(const nlohmann::ordered_json& j, RareTable::Data& d);
void to_json(nlohmann::ordered_json& j, const RareTable::Data& d);
void from_json(const nlohmann::ordered_json& j, RareTable& t);

}  // namespace com::ostrune::fennicrest
