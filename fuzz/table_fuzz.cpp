// One table file as the loader reads it (FUZZ_TABLE names it). The task and level tables are
// loaded with the shipped other one, so that the checks across the two run too.
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "data/GameTables.h"
#include "data/TableLoadError.h"

using namespace com::ostrune::fennicrest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    const std::string table = FUZZ_TABLE;
    std::map<std::string, std::string> texts{{table, std::string(fuzz::Text(data, size))}};
    const auto& shipped = fuzz::ShippedTableTexts();
    if (table == "task") texts["level"] = shipped.at("level");
    if (table == "level") texts["task"] = shipped.at("task");
    GameTables tables;
    try {
        tables.LoadFromStrings(texts);
    } catch (const TableLoadError&) {
    }
    return 0;
}
