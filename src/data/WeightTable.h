#pragma once
#include <array>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// File "weight": base rarity weights of the offers, by symbol type and task ordinal.
class WeightTable : public DataTable {
  public:
    struct Data {
        int type = 0;  // SymbolType value
        int task = 0;  // lowest task ordinal (task id % 100) the row applies from
        int class_1 = 0;
        int class_2 = 0;
        int class_3 = 0;
        int class_4 = 0;
    };

    std::vector<Data> Table;

    // The row in force: the last one in file order of the type whose `task` is
    // not above the ordinal; nullptr when none applies.
    const Data* Find(int type, int taskOrdinal) const;
    // class_1 .. class_4, for indexing by rarity - 1.
    static std::array<int, 4> Weights(const Data& row) {
        return {row.class_1, row.class_2, row.class_3, row.class_4};
    }
};

void from_json(const nlohmann::ordered_json& j, WeightTable::Data& d);
void to_json(nlohmann::ordered_json& j, const WeightTable::Data& d);
void from_json(const nlohmann::ordered_json& j, WeightTable& t);

}  // namespace com::ostrune::fennicrest
