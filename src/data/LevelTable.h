#pragma once
#include <string>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// File "level": the levels in menu order, each shown as a character card.
class LevelTable : public DataTable {
  public:
    struct Data {
        int id = 0;
        std::string init;   // symbol ids placed on the board by a new run, e.g. "1001,1002"
        std::string gHead;  // portrait while unlocked
        std::string gDark;  // portrait while locked
        std::string gName;
        int height = 0;
        int weight = 0;
        int d1 = 0;
        int d2 = 0;
        int d3 = 0;
        std::string gDesc;  // rich text
    };

    std::vector<Data> Table;

    // First row with the id, or nullptr.
    const Data* Find(int id) const;
    // The level that winning `id` unlocks: the next row in file order, or nullptr.
    const Data* Next(int id) const;
};

void from_json(const nlohmann::ordered_json& j, LevelTable::Data& d);
void to_json(nlohmann::ordered_json& j, const LevelTable::Data& d);
void from_json(const nlohmann::ordered_json& j, LevelTable& t);

}  // namespace com::ostrune::fennicrest
