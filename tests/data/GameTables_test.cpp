/*
 * Checks that a GameTables registry turns JSON texts into typed tables, and that input it cannot
 * accept is refused with an error naming the place. Most tests start from the small valid set of
 * SmallTables() and change one entry, so that a failure can be traced to that entry. Loaded rows
 * are read through GetTable, which gives null for a table that was not loaded. The directory tests
 * write the same texts to a scratch folder and go through LoadFromDirectory instead, adding the
 * faults that only files can have.
 */
#include "data/GameTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/ConfigTable.h"
#include "data/DeckTable.h"
#include "data/LevelTable.h"
#include "data/RareTable.h"
#include "data/SmallTables.h"
#include "data/StringTable.h"
#include "data/SymbolTable.h"
#include "data/TableLoadError.h"
#include "data/TaskTable.h"
#include "data/WeightTable.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

using testing::Json;
using testing::SmallTables;
using testing::TableText;

class GameTablesTest : public ::testing::Test {
  protected:
    // Gives each test a registry of its own with the full small set loaded, so a test may reload
    // or clear it freely.
    void SetUp() override { tables.LoadFromStrings(SmallTables()); }
    GameTables tables;
};

TEST_F(GameTablesTest, MapsEveryTableInFileOrder) {
    const auto* local = tables.GetTable<StringTable>();
    ASSERT_NE(local, nullptr);
    // Stops the test on a wrong size, because the rows are then read by index without a further
    // check.
    ASSERT_EQ(local->Table.size(), 4u);
    EXPECT_EQ(local->Table[0].id, 8);
    EXPECT_EQ(local->Table[0].cn, "剩余{0}次 目标{1}");

    const auto* tasks = tables.GetTable<TaskTable>();
    ASSERT_NE(tasks, nullptr);
    ASSERT_EQ(tasks->Table.size(), 4u);
    const auto& t = tasks->Table[1];
    EXPECT_EQ(t.id, 102);
    EXPECT_EQ(t.level, 1);
    EXPECT_EQ(t.end, 1);
    EXPECT_EQ(t.spins, 6);
    EXPECT_EQ(t.goal, 60);
    EXPECT_EQ(t.reroll, 1);
    EXPECT_EQ(t.remove, 0);
    EXPECT_EQ(t.item, 1);
    EXPECT_EQ(t.itemVideo, 1);
    // The list stays the text it was in the file; loading does not split it into numbers.
    EXPECT_EQ(t.firstRare, "1,2,2");

    const auto* levels = tables.GetTable<LevelTable>();
    ASSERT_NE(levels, nullptr);
    const auto& l = levels->Table[0];
    EXPECT_EQ(l.init, "1001,1002");
    EXPECT_EQ(l.gName, "狐狸");
    EXPECT_EQ(l.height, 120);
    EXPECT_EQ(l.d3, 3);
    EXPECT_EQ(l.gDesc, "<s=1>first</s>");

    const auto* weights = tables.GetTable<WeightTable>();
    ASSERT_NE(weights, nullptr);
    // The weight columns of a row come out as one array in column order, so a swapped pair of
    // columns would show here.
    EXPECT_EQ(WeightTable::Weights(weights->Table[2]), (std::array<int, 4>{80, 20, 5, 1}));

    ASSERT_NE(tables.GetTable<RareTable>(), nullptr);
    ASSERT_NE(tables.GetTable<ConfigTable>(), nullptr);
    ASSERT_NE(tables.GetTable<DeckTable>(), nullptr);
}

TEST_F(GameTablesTest, SymbolRowsKeepConfigTreeAndDefaultOptionalFields) {
    const auto* symbols = tables.GetTable<SymbolTable>();
    ASSERT_NE(symbols, nullptr);
    const auto* coin = symbols->Find(1001);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name, "硬币");
    EXPECT_EQ(coin->clss, "s1001");
    // Compares the whole tree, while the key check after it covers the order: sorted keys would
    // put add before deck.
    EXPECT_EQ(coin->config, (Json{{"deck", 3}, {"add", 2}}));
    EXPECT_EQ(coin->config.begin().key(), "deck");  // key order survives
    EXPECT_EQ(coin->anim, 1);
    EXPECT_EQ(coin->audio, "coin");

    const auto* empty = symbols->Find(1);
    ASSERT_NE(empty, nullptr);
    // A row without a config holds a null value and not an empty object, so code that reads it has
    // to allow for null.
    EXPECT_TRUE(empty->config.is_null());
    EXPECT_EQ(empty->video, 0);
    EXPECT_EQ(empty->anim, 0);
    EXPECT_EQ(empty->audio, "");
    EXPECT_EQ(empty->usable, 0);
    EXPECT_EQ(empty->toggle, 0);

    EXPECT_TRUE(symbols->Find(1101)->config.is_null());
    // A negative product is valid data and has to come through loading with its sign.
    EXPECT_EQ(symbols->Find(1101)->product, -1);
    EXPECT_EQ(symbols->Find(2001)->usable, 1);
    // An unknown id gives null and does not throw, so callers must test the result before using
    // it.
    EXPECT_EQ(symbols->Find(9999), nullptr);
}

TEST_F(GameTablesTest, OptionalFieldsLeftOutTakeDefaults) {
    const auto* rares = tables.GetTable<RareTable>();
    EXPECT_EQ(rares->Find(2)->name, "");
    EXPECT_EQ(tables.GetTable<TaskTable>()->Find(101)->itemVideo, 0);
    const auto* config = tables.GetTable<ConfigTable>();
    // Row 1 leaves out the text and row 4 the number. Each missing field takes the empty value of
    // its type and the row still loads.
    EXPECT_EQ(config->Find(1)->str, "");
    EXPECT_EQ(config->Find(4)->number, 0);
}

TEST_F(GameTablesTest, RowsWriteBackToTheSameJson) {
    auto roundTrip = [](const auto& row) {
        using Row = std::decay_t<decltype(row)>;
        // Goes from row to JSON, back to a row and to JSON again. A field written under one key
        // and read under another shows up as a difference; a field missing from both directions
        // would not.
        Json j = row;
        return Json(j.get<Row>()) == j;
    };
    for (const auto& row : tables.GetTable<SymbolTable>()->Table) EXPECT_TRUE(roundTrip(row));
    for (const auto& row : tables.GetTable<TaskTable>()->Table) EXPECT_TRUE(roundTrip(row));
    for (const auto& row : tables.GetTable<LevelTable>()->Table) EXPECT_TRUE(roundTrip(row));
    for (const auto& row : tables.GetTable<WeightTable>()->Table) EXPECT_TRUE(roundTrip(row));
    for (const auto& row : tables.GetTable<RareTable>()->Table) EXPECT_TRUE(roundTrip(row));
    for (const auto& row : tables.GetTable<ConfigTable>()->Table) EXPECT_TRUE(roundTrip(row));
    for (const auto& row : tables.GetTable<DeckTable>()->Table) EXPECT_TRUE(roundTrip(row));
    for (const auto& row : tables.GetTable<StringTable>()->Table) EXPECT_TRUE(roundTrip(row));

    Json coin = *tables.GetTable<SymbolTable>()->Find(1001);
    // The first key written is the id, so the output follows the column order and is not sorted by
    // name.
    EXPECT_EQ(coin.begin().key(), "id");
    EXPECT_EQ(coin["config"]["add"], 2);
}

TEST_F(GameTablesTest, ReloadReplacesEverything) {
    // This first lookup gives the registry a chance to remember its answer; the null expected
    // after the reload shows that no old answer is handed out.
    ASSERT_NE(tables.GetTable<LevelTable>(), nullptr);  // asked before, as the rules do
    ASSERT_EQ(tables.GetTable<DeckTable>()->Elements(3).size(), 3u);
    auto texts = SmallTables();
    // The second load lacks this table, so it must be gone afterwards and not carried over from
    // the first load.
    texts.erase("level");
    texts["deck"] = TableText({{{"id", 3}, {"elements", "7"}}});
    tables.LoadFromStrings(texts);
    EXPECT_EQ(tables.GetTable<LevelTable>(), nullptr);
    // The three elements of deck 3 are replaced by the single 7, not joined with it.
    EXPECT_EQ(tables.GetTable<DeckTable>()->Elements(3), (std::vector<int>{7}));
    tables.Clear();
    EXPECT_EQ(tables.GetTable<DeckTable>(), nullptr);
}

TEST_F(GameTablesTest, EachRegistryAnswersWithItsOwnTables) {
    GameTables other;
    // Asking two registries in turn shows that a lookup result is not shared between them: the
    // loaded one must not answer for the empty one, nor the other way round.
    EXPECT_NE(tables.GetTable<DeckTable>(), nullptr);
    EXPECT_EQ(other.GetTable<DeckTable>(), nullptr);
    EXPECT_NE(tables.GetTable<DeckTable>(), nullptr);
}

TEST_F(GameTablesTest, FailedLoadKeepsThePreviousTables) {
    auto texts = SmallTables();
    // An opening brace alone cannot be parsed. The other texts are valid, so this also shows that
    // a load takes effect as a whole or not at all.
    texts["deck"] = "{";
    EXPECT_THROW(tables.LoadFromStrings(texts), TableLoadError);
    ASSERT_NE(tables.GetTable<DeckTable>(), nullptr);
    // Three elements are the content of the first load, so the old table is still there complete
    // and not merely non-null.
    EXPECT_EQ(tables.GetTable<DeckTable>()->Elements(3).size(), 3u);
}

TEST(GameTablesEmpty, GetTableIsNullBeforeLoading) {
    GameTables tables;
    EXPECT_FALSE(tables.IsLoaded());
    EXPECT_EQ(tables.GetTable<StringTable>(), nullptr);
    // A table without rows still counts as loaded and gives a pointer, whereas a table that was
    // not in the input gives null.
    tables.LoadFromStrings({{"local", TableText({})}});
    EXPECT_NE(tables.GetTable<StringTable>(), nullptr);
    EXPECT_EQ(tables.GetTable<DeckTable>(), nullptr);
}

// --- broken inputs ---

struct BrokenCase {
    const char* label;
    // Names the entry of the small set that is replaced by the broken text; the other tables stay
    // valid.
    const char* table;
    std::string text;
    // Counted from 0, in the order of the "Table" array.
    int row;  // -1: not about a row
    // Left empty when no id can be given: the row is no object, its id is not an integer, or the
    // table has no id column, as with the weights.
    std::optional<int> rowId;
    const char* field;  // "" when not about a field
    // A fragment that must occur in the message, so the wording around it may change without
    // breaking the case.
    const char* detail;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.label;
}

// Gives a task row that is valid by itself, with the given fields replaced or added, so a case
// spells out only what it breaks.
Json TaskRow(Json overrides) {
    Json row{{"id", 101},   {"level", 1},  {"end", 0},  {"spins", 5},          {"goal", 25},
             {"reroll", 1}, {"remove", 1}, {"item", 0}, {"firstRare", "1,1,1"}};
    // Calling with {} passes a JSON null and not an empty object, and update() throws on null, so
    // the row is then left as it is.
    if (overrides.is_object()) row.update(overrides);
    return row;
}

// Holds only the columns a symbol needs. Optional ones such as anim or config appear when a case
// adds them.
Json SymbolRow(Json overrides) {
    Json row{{"id", 1001}, {"name", "n"},  {"type", 1},       {"rarity", 1}, {"level", 1},
             {"count", 1}, {"product", 1}, {"clss", "s1001"}, {"desc", ""}};
    if (overrides.is_object()) row.update(overrides);
    return row;
}

class BrokenTableTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTableTest, NamesTableRowAndField) {
    const auto& c = GetParam();
    auto texts = SmallTables();
    texts[c.table] = c.text;
    GameTables tables;
    try {
        tables.LoadFromStrings(texts);
        // FAIL() records the failure and returns from the test, so it does not reach the handler
        // below. An exception of another type is not caught here and fails the test as well.
        FAIL() << "loaded without error";
    } catch (const TableLoadError& e) {
        const auto& where = e.Location();
        EXPECT_EQ(where.table, c.table);
        EXPECT_EQ(where.row, c.row);
        EXPECT_EQ(where.rowId, c.rowId);
        EXPECT_EQ(where.field, c.field);
        std::string what = e.what();
        // Looks for the name in quotation marks, so the bare word somewhere else in the message is
        // not enough.
        EXPECT_NE(what.find(std::string("\"") + c.table + "\""), std::string::npos) << what;
        // An empty string stands for no field; searching for it would match any message and prove
        // nothing.
        if (*c.field) {
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
        if (c.rowId) {
            EXPECT_NE(what.find(std::to_string(*c.rowId)), std::string::npos) << what;
        }
        EXPECT_NE(what.find(c.detail), std::string::npos) << what;
    }
}

// Rows are blamed where the fault shows: RepeatedFirstTask has ids 101, 101, 102 and points at row
// 1, the second 101. LevelWithoutTasks points at row 2, because the small task table has nothing
// for level 3. RepeatBeforeTheFinal points at the task with end 2 that stands before the one with
// end 1. The limit cases use 2147483647, which fits an int but lies outside the accepted range,
// while 3000000000 in OutOfRange does not fit at all. DeepNesting expects an ordinary load error
// for 100000 brackets.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BrokenTableTest,
    ::testing::Values(
        BrokenCase{"MalformedJson", "local", "{\"Table\": [", -1, {}, "", "malformed JSON"},
        BrokenCase{"NotAnObject", "rare", "[]", -1, {}, "", "\"Table\" array"},
        BrokenCase{"NoTableKey", "rare", "{\"Rows\": []}", -1, {}, "", "no \"Table\""},
        BrokenCase{"TableNotArray", "deck", "{\"Table\": {}}", -1, {}, "", "not an array"},
        BrokenCase{"RowNotObject",
                   "deck",
                   "{\"Table\": [{\"id\":1,\"elements\":\"\"}, 5]}",
                   1,
                   {},
                   "",
                   "row object"},
        BrokenCase{"StringForInt", "task", TableText({TaskRow({{"spins", "5"}})}), 0, 101, "spins",
                   "expected an integer"},
        BrokenCase{"IntForString", "deck", TableText({{{"id", 7}, {"elements", 1001}}}), 0, 7,
                   "elements", "expected a string"},
        BrokenCase{"FloatForInt", "task", TableText({TaskRow({{"goal", 2.5}})}), 0, 101, "goal",
                   "expected an integer"},
        BrokenCase{"OutOfRange", "task", TableText({TaskRow({{"goal", 3000000000LL}})}), 0, 101,
                   "goal", "32-bit"},
        BrokenCase{"MissingRequired", "deck", TableText({{{"id", 7}}}), 0, 7, "elements",
                   "missing"},
        BrokenCase{"NullRequired", "symbol", TableText({SymbolRow({{"clss", nullptr}})}), 0, 1001,
                   "clss", "missing"},
        BrokenCase{"BadId",
                   "local",
                   TableText({{{"id", "8"}, {"cn", "x"}}}),
                   0,
                   {},
                   "id",
                   "expected an integer"},
        BrokenCase{"WrongTypeInOptional", "rare",
                   TableText({{{"id", 1}, {"name", 1}, {"richName", ""}, {"icon", ""}}}), 0, 1,
                   "name", "expected a string"},
        BrokenCase{"SymbolWrongType", "symbol",
                   TableText({SymbolRow({}), SymbolRow({{"id", 1002}, {"anim", "1"}})}), 1, 1002,
                   "anim", "expected an integer"},
        BrokenCase{"SymbolTypeZero", "symbol", TableText({SymbolRow({{"type", 0}})}), 0, 1001,
                   "type", "must be 1"},
        BrokenCase{"RepeatedDeckId", "deck",
                   TableText({{{"id", 3}, {"elements", "1"}}, {{"id", 3}, {"elements", "2"}}}), 1,
                   3, "id", "repeated"},
        // Tables that loaded and then hung, crashed or filled the memory in a run.
        BrokenCase{"NoTasks", "task", TableText({}), -1, {}, "", "no tasks"},
        BrokenCase{"RepeatedFirstTask", "task",
                   TableText({TaskRow({}), TaskRow({}), TaskRow({{"id", 102}, {"end", 1}})}), 1,
                   101, "id", "listed twice"},
        BrokenCase{"OnlyEndlessTasks", "task",
                   TableText({TaskRow({{"end", 2}}), TaskRow({{"id", 102}, {"end", 2}})}), 0, 101,
                   "end", "never be won"},
        BrokenCase{"RepeatBeforeTheFinal", "task",
                   TableText({TaskRow({}), TaskRow({{"id", 102}, {"end", 2}}),
                              TaskRow({{"id", 103}, {"end", 1}})}),
                   1, 102, "end", "never be won"},
        BrokenCase{"LevelWithoutTasks", "level", TableText({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}}),
                   2, 3, "id", "no tasks"},
        BrokenCase{"NoLevels", "level", TableText({}), -1, {}, "", "no levels"},
        BrokenCase{"NoSpins", "task", TableText({TaskRow({{"spins", 0}})}), 0, 101, "spins",
                   "outside 1 to 1000"},
        BrokenCase{"TokensAtTheIntegerLimit", "task",
                   TableText({TaskRow({{"remove", 2147483647}})}), 0, 101, "remove", "outside"},
        BrokenCase{"HugeBoard", "config",
                   TableText({{{"id", 1}, {"number", 100}}, {{"id", 2}, {"number", 100}}}), 0, 1,
                   "number", "outside 1 to 10"},
        BrokenCase{"SupplyAtTheIntegerLimit", "symbol",
                   TableText({SymbolRow({{"count", 2147483647}})}), 0, 1001, "count", "outside"},
        BrokenCase{"ProductAtTheIntegerLimit", "symbol",
                   TableText({SymbolRow({{"product", 2147483647}})}), 0, 1001, "product",
                   "outside"},
        BrokenCase{"ConfigIntegerAtTheLimit", "symbol",
                   TableText({SymbolRow({{"config", {{"deck", {1, 2147483647}}}}})}), 0, 1001,
                   "config", "outside"},
        BrokenCase{"WeightAtTheIntegerLimit",
                   "weight",
                   TableText({{{"type", 1}, {"task", 1}, {"class_1", 2147483647}}}),
                   0,
                   {},
                   "class_1",
                   "outside"},
        BrokenCase{"NumberBeyondADouble",
                   "local",
                   "{\"Table\":[{\"id\":1,\"cn\":5E400}]}",
                   -1,
                   {},
                   "",
                   "malformed JSON"},
        BrokenCase{"DeepNesting",
                   "local",
                   "{\"Table\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
                   -1,
                   {},
                   "",
                   "nested deeper than 64"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GameTablesLoad, UnknownFileNameIsRejected) {
    GameTables tables;
    // A name that matches no table is an error and is not skipped, so a misspelt deck does not
    // just go missing.
    EXPECT_THROW(tables.LoadFromStrings({{"decks", TableText({})}}), TableLoadError);
}

// --- directory loading ---

class TablesDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::ScratchDir("tables");
        // Clears what an interrupted earlier run may have left, since a leftover file could hide a
        // missing one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const auto& [name, text] : SmallTables()) Write(name, text);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps the bytes as given, including a byte order mark and line ends. The
    // temporary stream is closed at the end of the statement, so the file is complete before it is
    // loaded.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json"), std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

TEST_F(TablesDirectoryTest, LoadsAllEightAndStripsByteOrderMark) {
    // Puts the three bytes of the UTF-8 mark in front of a valid text; a JSON text may not begin
    // with them, so they have to be removed before parsing.
    Write("config", "\xEF\xBB\xBF" + SmallTables()["config"]);
    GameTables tables;
    tables.LoadFromDirectory(dir);
    // The pointers are cast to their common base so that they fit one list. A null stays null in
    // the cast, so a missing table is still noticed.
    for (const auto* loaded : {static_cast<const DataTable*>(tables.GetTable<StringTable>()),
                               static_cast<const DataTable*>(tables.GetTable<RareTable>()),
                               static_cast<const DataTable*>(tables.GetTable<TaskTable>()),
                               static_cast<const DataTable*>(tables.GetTable<LevelTable>()),
                               static_cast<const DataTable*>(tables.GetTable<SymbolTable>()),
                               static_cast<const DataTable*>(tables.GetTable<WeightTable>()),
                               static_cast<const DataTable*>(tables.GetTable<ConfigTable>()),
                               static_cast<const DataTable*>(tables.GetTable<DeckTable>())}) {
        EXPECT_NE(loaded, nullptr);
    }
    // Reads a value from the file that carried the mark, to show that its content arrived and not
    // just an empty table.
    EXPECT_EQ(tables.GetTable<ConfigTable>()->Number(2), 5);
    EXPECT_EQ(tables.GetTable<DeckTable>()->Elements(3), (std::vector<int>{1001, 1002, 1003}));
}

TEST_F(TablesDirectoryTest, MissingFileIsNamed) {
    // Only one of the files goes, so the error has to name this one, both as the table and by its
    // file name.
    std::filesystem::remove(dir / "weight.json");
    GameTables tables;
    try {
        tables.LoadFromDirectory(dir);
        FAIL() << "loaded without weight.json";
    } catch (const TableLoadError& e) {
        EXPECT_EQ(e.Location().table, "weight");
        EXPECT_NE(std::string(e.what()).find("weight.json"), std::string::npos) << e.what();
    }
    // The files that could be read do not count: after a failed first load the registry is as
    // empty as before.
    EXPECT_FALSE(tables.IsLoaded());
}

// Puts one kind of odd file after another in the place of symbol.json, with the rest of the
// directory valid.
class OddTableFile : public TablesDirectoryTest,
                     public ::testing::WithParamInterface<testing::OddFileCase> {};

TEST_P(OddTableFile, IsALoadErrorNamingTheTable) {
    // The valid file written by SetUp has to go first, because the odd one is created under the
    // same name.
    std::filesystem::remove(dir / "symbol.json");
    // Stops here if the odd file cannot be made; otherwise the load would fail for a missing file
    // and test something else.
    ASSERT_TRUE(testing::MakeOddFile(dir / "symbol.json", GetParam().kind));
    GameTables tables;
    try {
        tables.LoadFromDirectory(dir);
        FAIL() << "loaded";
    } catch (const TableLoadError& e) {
        EXPECT_EQ(e.Location().table, "symbol");
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
    EXPECT_FALSE(tables.IsLoaded());
}

// The cases come from a shared support list, each with the kind of file to make and the reason
// expected in the message.
INSTANTIATE_TEST_SUITE_P(Kinds, OddTableFile, ::testing::ValuesIn(testing::OddFiles()));

}  // namespace
}  // namespace com::ostrune::fennicrest
