#pragma once
#include <string>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// File "task": the tasks of every level, in play order.
class TaskTable : public DataTable {
  public:
    // Values of `end`.
    static constexpr int EndFinal = 1;   // paying its goal wins the level
    static constexpr int EndRepeat = 2;  // repeats itself instead of advancing

    struct Data {
        int id = 0;  // id % 100 is the 1-based ordinal within the level
        int level = 0;
        int end = 0;
        int spins = 0;
        int goal = 0;
        int reroll = 0;
        int remove = 0;
        int item = 0;
        int itemVideo = 0;      // not read by the game, so it may be left out
        std::string firstRare;  // rarities of the three first-turn options, e.g. "1,1,2"
    };

    std::vector<Data> Table;

    static int Ordinal(int taskId) { return taskId % 100; }

    // First row with the id, or nullptr.
    const Data* Find(int id) const;
    // Where a level starts: its first row in file order, or nullptr.
    const Data* FirstOfLevel(int level) const;
    // The level's final task: its last row with `end` == EndFinal, or nullptr.
    const Data* FinalOfLevel(int level) const;
    // The task that follows `id`: itself for a repeating task, else the next row
    // in file order; nullptr after the last row or for an unknown id.
    const Data* Next(int id) const;
};

void from_json(const nlohmann::ordered_json& j, TaskTable::Data& d);
void to_json(nlohmann::ordered_json& j, const TaskTable::Data& d);
void from_json(const nlohmann::ordered_json& j, TaskTable& t);

}  // namespace com::ostrune::fennicrest
