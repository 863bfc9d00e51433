/*
 * Keeps each data table as a JSON array of rows and turns them into the texts that GameTables
 * loads. The constructor fills in a small default game, and the chained builder calls then replace
 * or add rows. Nothing reaches GameTables until Load, which passes on a text snapshot, so a row
 * changed afterwards has no effect before the next Load. WriteTo puts the same texts on disk.
 */
#include "support/TestTables.h"

#include <filesystem>
#include <fstream>

#include "data/GameTables.h"

namespace com::ostrune::fennicrest::testing {

namespace {
// An explicit empty array, since a default Json is null: a table without rows, like the strings at
// the start, is then written as [] and not as null.
Json Rows() {
    return Json::array();
}
}  // namespace

// The defaults go through the same builder calls that tests use, so a test overrides one by
// calling the builder again with the same id. Weight rows are the exception, as they are appended.
TestTables::TestTables()
    : _symbol(Rows()),
      _deck(Rows()),
      _task(Rows()),
      _level(Rows()),
      _weight(Rows()),
      _config(Rows()),
      _local(Rows()),
      _rare(Rows()) {
    Symbol(1, "s1", 0, nullptr, 1, 1, -1);
    Symbol(2, "s2", 0, Json{{"turn", 3}}, 1, 1, -1);
    Level(1, "");
    Task(101, 1, 0, 3, 5, 1, 1, 1, "1,2,3");
    Task(102, 1, 1, 3, 10, 0, 0, 0, "1,1,1");
    Task(103, 1, 2, 3, 20, 0, 0, 0, "1,1,1");
    // Puts the full weight of 100 on class_1 for types 1 to 3 and none on the other classes, for
    // task 1.
    for (int type = 1; type <= 3; ++type) Weight(type, 1, 100, 0, 0, 0);
    Config(1, 4);
    Config(2, 5);
    Config(3, 10);
    Config(4, 0, "");
    Config(5, 0, "");
    Config(6, 0, "");
    for (int r = 1; r <= 4; ++r)
        _rare.push_back(Json{{"id", r},
                             {"name", "r" + std::to_string(r)},
                             {"richName", "<style=\"gray\">r" + std::to_string(r) + "</style>"},
                             {"icon", "rare" + std::to_string(r)}});
}

// Replaces the first row with the same key in place, so an overridden default keeps its position,
// and appends the row when there is no match. Symbol(2, ...) in a test thus takes the place of the
// default row 2 instead of adding a second one. The search is linear.
void TestTables::Upsert(Json& table, Json row, const char* key) {
    for (auto& r : table)
        if (r[key] == row[key]) {
            // The row is moved from here, so the loop has to end: its key can't be compared again.
            r = std::move(row);
            return;
        }
    table.push_back(std::move(row));
}

TestTables& TestTables::Symbol(int id, const std::string& clss, int product, Json config, int type,
                               int rarity, int count, Json extra) {
    Json row{{"id", id},       {"name", "symbol" + std::to_string(id)},
             {"type", type},   {"rarity", rarity},
             {"video", 0},     {"level", 1},
             {"count", count}, {"product", product},
             {"clss", clss},   {"config", config},
             {"anim", 1},      {"audio", ""},
             {"desc", ""},     {"usable", 0},
             {"toggle", 0}};
    // Extras are written last and win over the arguments. They go in before Upsert, so an extra
    // "id" also decides which row is replaced.
    for (auto& [k, v] : extra.items()) row[k] = v;
    Upsert(_symbol, std::move(row));
    return *this;
}

TestTables& TestTables::Deck(int id, const std::vector<int>& ids) {
    std::string elements;
    // The comma goes before each id but the first: {1042, 1044} gives "1042,1044", and an empty
    // list gives an empty string.
    for (size_t i = 0; i < ids.size(); ++i) elements += (i ? "," : "") + std::to_string(ids[i]);
    Upsert(_deck, Json{{"id", id}, {"elements", elements}});
    return *this;
}

TestTables& TestTables::ClearTasks() {
    _task = Rows();
    return *this;
}

TestTables& TestTables::ClearWeights() {
    _weight = Rows();
    return *this;
}

TestTables& TestTables::Tasks(const std::vector<Json>& rows) {
    // Starts from an empty table, so the three default tasks are gone. The rows are taken as they
    // are, without filling in missing fields or merging equal ids.
    _task = Rows();
    for (const auto& r : rows) _task.push_back(r);
    return *this;
}

TestTables& TestTables::Task(int id, int level, int end, int spins, int goal, int reroll,
                             int remove, int item, const std::string& firstRare) {
    Upsert(_task, Json{{"id", id},
                       {"level", level},
                       {"end", end},
                       {"spins", spins},
                       {"goal", goal},
                       {"reroll", reroll},
                       {"remove", remove},
                       {"item", item},
                       {"itemVideo", 0},
                       {"firstRare", firstRare}});
    return *this;
}

TestTables& TestTables::Level(int id, const std::string& init) {
    // The texts are derived from the id, so level 1 gets "head1", "dark1" and "level1". The sizes
    // and d1 to d3 are the same for each level.
    Upsert(_level, Json{{"id", id},
                        {"init", init},
                        {"gHead", "head" + std::to_string(id)},
                        {"gDark", "dark" + std::to_string(id)},
                        {"gName", "level" + std::to_string(id)},
                        {"height", 160},
                        {"weight", 50},
                        {"d1", 1},
                        {"d2", 2},
                        {"d3", 3},
                        {"gDesc", ""}});
    return *this;
}

TestTables& TestTables::Weight(int type, int task, int c1, int c2, int c3, int c4) {
    // Weight rows have no id to match on, so they are appended. A second call for the same type
    // and task leaves both rows in the table; call ClearWeights first to replace the defaults.
    _weight.push_back(Json{{"type", type},
                           {"task", task},
                           {"class_1", c1},
                           {"class_2", c2},
                           {"class_3", c3},
                           {"class_4", c4}});
    return *this;
}

TestTables& TestTables::Config(int id, int number, const std::string& str) {
    Upsert(_config, Json{{"id", id}, {"number", number}, {"str", str}});
    return *this;
}

TestTables& TestTables::String(int id, const std::string& cn) {
    Upsert(_local, Json{{"id", id}, {"cn", cn}});
    return *this;
}

std::map<std::string, std::string> TestTables::Texts() const {
    // Wraps the rows in an object under "Table", so an empty table becomes {"Table":[]}.
    auto file = [](const Json& rows) { return Json{{"Table", rows}}.dump(); };
    return {{"symbol", file(_symbol)}, {"deck", file(_deck)},     {"task", file(_task)},
            {"level", file(_level)},   {"weight", file(_weight)}, {"config", file(_config)},
            {"local", file(_local)},   {"rare", file(_rare)}};
}

void TestTables::Load() const {
    GameTables::Instance().LoadFromStrings(Texts());
}

void TestTables::WriteTo(const std::string& folder) const {
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes its file before the next one is opened. Existing
    // files of the same name are overwritten.
    for (const auto& [name, text] : Texts()) std::ofstream(folder + "/" + name + ".json") << text;
}

}  // namespace com::ostrune::fennicrest::testing
