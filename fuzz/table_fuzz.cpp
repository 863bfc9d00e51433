// One table file as the loader reads it (FuzzTable names it, one small source per target). The task
// and level tables are also checked against the shipped other one, which is loaded once: parsing it
// again for every input reached nothing new and took most of the time.
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "data/TableLimits.h"
#include "data/TableLoadError.h"
#include "data/TaskTable.h"

using namespace com::ostrune::fennicrest;

extern const char FuzzTable[];

namespace {
const std::string Table = FuzzTable;

// The shipped table the fuzzed one is checked against, or an empty set.
const GameTables& Partner() {
    static const GameTables partner = [] {
        GameTables tables;
        const auto& shipped = fuzz::ShippedTableTexts();
        if (Table == "task") tables.LoadFromStrings({{"level", shipped.at("level")}});
        if (Table == "level") tables.LoadFromStrings({{"task", shipped.at("task")}});
        return tables;
    }();
    return partner;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    Partner();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameTables tables;
    try {
        tables.LoadFromStrings({{Table, std::string(fuzz::Text(data, size))}});
        // The check GameTables makes when both tables load together.
        const auto* levels =
            Table == "level" ? tables.GetTable<LevelTable>() : Partner().GetTable<LevelTable>();
        const auto* tasks =
            Table == "task" ? tables.GetTable<TaskTable>() : Partner().GetTable<TaskTable>();
        if (levels && tasks) CheckLevelsHaveTasks(*levels, *tasks);
    } catch (const TableLoadError&) {
    }
    return 0;
}
