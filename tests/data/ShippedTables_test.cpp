// The designer tables that ship with the game: they must load, and hold the rows the code
// looks up by fixed id. Numbers are left to the designers; only structure is pinned here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "data/ConfigTable.h"
#include "data/DeckTable.h"
#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "data/RareTable.h"
#include "data/StringTable.h"
#include "data/SymbolTable.h"
#include "data/TaskTable.h"
#include "data/WeightTable.h"

namespace com::ostrune::fennicrest {
namespace {

// Reads the shipped files once for the whole suite, as the tests only look at the tables and never
// change them. That makes the pointer static: gtest creates a new fixture object per test, while
// SetUpTestSuite runs a single time before the first.
class ShippedTablesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        tables = new GameTables();
        tables->LoadFromDirectory(GameTables::DefaultTablesDir());
    }
    static void TearDownTestSuite() {
        delete tables;
        tables = nullptr;
    }

    // The reference points into the shared tables and stays valid until TearDownTestSuite deletes
    // them. ASSERT_NE cannot be used here, because it returns without a value and so works only in
    // void functions.
    template <class T>
    static const T& Get() {
        const T* t = tables->GetTable<T>();
        EXPECT_NE(t, nullptr);
        return *t;
    }

    static GameTables* tables;
};

GameTables* ShippedTablesTest::tables = nullptr;

TEST_F(ShippedTablesTest, HoldsTheSymbolsTheCodeNamesById) {
    const auto& symbols = Get<SymbolTable>();
    const auto* empty = symbols.Find(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->clss, "s1");
    EXPECT_EQ(empty->type, 1);
    // Empty marks never return to the supply, so only a negative one lasts the run.
    EXPECT_LT(empty->count, 0);

    const auto* lock = symbols.Find(2);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->clss, "s2");
    EXPECT_TRUE(lock->config.is_object() && lock->config.contains("turn"));

    // The tutorial offers 1001, 1002, 1004 and places 1003 next to 1004.
    for (int id : {1001, 1002, 1003, 1004}) {
        const auto* row = symbols.Find(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->type, 1) << id;
    }
    // The fox eats the egg: its deck must hold 1004.
    const auto* fox = symbols.Find(1003);
    EXPECT_EQ(fox->clss, "s1003");
    // Must come before the lookup below: indexing a const Json with a missing key is not allowed
    // and would not give a usable value.
    ASSERT_TRUE(fox->config.contains("deck"));
    // The config holds the id of a deck, not the symbols themselves, so it takes a second lookup
    // to get the list of ids.
    const auto& prey = Get<DeckTable>().Elements(fox->config["deck"].get<int>());
    EXPECT_NE(std::find(prey.begin(), prey.end(), 1004), prey.end());
}

// The behaviour classes of the catalogue; every one of them is played by some row.
constexpr int kCatalogue[] = {
    1,    2,    1001, 1003, 1006, 1007, 1008, 1009, 1010, 1013, 1017, 1019, 1021, 1022, 1028, 1035,
    1039, 1040, 1041, 1042, 1044, 1045, 1054, 1055, 1057, 1058, 1060, 1061, 1062, 1063, 1066, 1069,
    1070, 1073, 1077, 1079, 1085, 1088, 1089, 1093, 1101, 1104, 1106, 1109, 1110, 1115, 2001, 2002,
    2003, 2004, 2005, 2006, 2007, 2008, 2010, 2011, 2012, 2013, 2015, 2016, 2017, 2018, 2019, 2020,
    2023, 2024, 2026, 2028, 2029, 2031, 2032, 2033, 2034, 2035, 2036, 2037, 2041, 2042, 2043, 2044,
    2046, 2047, 2048, 2049, 2050, 2051, 2052, 2053, 2054, 2056, 2057, 2060, 2061};

TEST_F(ShippedTablesTest, EveryCatalogueClassIsPlayedAndNoOtherKey) {
    std::set<std::string> expected;
    // Class keys are the number with an "s" in front, so 1003 becomes "s1003".
    for (int n : kCatalogue) expected.insert("s" + std::to_string(n));
    // A set silently drops repeats, so this count catches a number entered twice in the list
    // above. It has to be changed along with the list.
    ASSERT_EQ(expected.size(), 93u);
    std::set<std::string> used;
    for (const auto& row : Get<SymbolTable>().Table) used.insert(row.clss);
    // Comparing whole sets works both ways: a class that no row uses fails, and so does a row
    // whose class is not in the list. Several rows may share one class.
    EXPECT_EQ(used, expected);
}

TEST_F(ShippedTablesTest, OffersEnoughMarksItemsAndEssences) {
    std::map<int, int> perType;
    // The map starts a missing type at 0, so a type without any rows fails its minimum below like
    // any other shortfall.
    for (const auto& row : Get<SymbolTable>().Table) ++perType[row.type];
    EXPECT_GE(perType[1], 80);
    EXPECT_GE(perType[2], 40);
    EXPECT_GE(perType[3], 6);
}

TEST_F(ShippedTablesTest, EveryLevelIsACharacterWithItsOwnBoardAndSixToTenTasks) {
    const auto& levels = Get<LevelTable>().Table;
    ASSERT_GE(levels.size(), 4u);
    std::set<std::string> boards;
    for (const auto& level : levels) {
        // Adds the level id to the message of any check that fails in this pass of the loop.
        SCOPED_TRACE("level " + std::to_string(level.id));
        EXPECT_FALSE(level.gName.empty());
        EXPECT_FALSE(level.gHead.empty());
        EXPECT_FALSE(level.gDark.empty());
        EXPECT_FALSE(level.gDesc.empty());
        EXPECT_FALSE(Extensions::ToIntArray(level.init).empty());
        // Boards are compared as text, and equal ones collapse into one entry. With four levels
        // and two equal boards the set holds three, and the size check at the end fails.
        boards.insert(level.init);

        const auto* first = Get<TaskTable>().FirstOfLevel(level.id);
        ASSERT_NE(first, nullptr);
        // Task ids are built from the level: level 2 starts at 201. Ordinal relies on the same
        // scheme.
        EXPECT_EQ(first->id, level.id * 100 + 1);
        const auto* final = Get<TaskTable>().FinalOfLevel(level.id);
        ASSERT_NE(final, nullptr);
        // Ordinals start at 1, so the final task's ordinal is also the number of tasks up to it:
        // 108 would mean eight. The repeating task that comes after the final one is not counted.
        int tasks = TaskTable::Ordinal(final->id);
        EXPECT_GE(tasks, 6);
        EXPECT_LE(tasks, 10);
    }
    EXPECT_EQ(boards.size(), levels.size()) << "two levels share a starting board";
}

TEST_F(ShippedTablesTest, EverySymbolHasAValidTypeRarityAndUniqueId) {
    std::set<int> ids;
    std::set<int> types;
    for (const auto& row : Get<SymbolTable>().Table) {
        // The second part of insert's result is false when the id was already there, which is how
        // a repeat shows up.
        EXPECT_TRUE(ids.insert(row.id).second) << "repeated symbol id " << row.id;
        // Ids 1 and 2 belong to the empty mark and the lock, which code looks up directly; other
        // symbols start above 1000.
        EXPECT_TRUE(row.id == 1 || row.id == 2 || row.id > 1000) << row.id;
        EXPECT_GE(row.rarity, 1) << row.id;
        EXPECT_LE(row.rarity, 4) << row.id;
        // A symbol's level has to be the id of an existing level row.
        EXPECT_NE(Get<LevelTable>().Find(row.level), nullptr) << row.id;
        types.insert(row.type);
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3}));
}

TEST_F(ShippedTablesTest, DeckAndInitIdsNameExistingSymbols) {
    const auto& symbols = Get<SymbolTable>();
    for (const auto& deck : Get<DeckTable>().Table) {
        const auto& ids = Get<DeckTable>().Elements(deck.id);
        // Elements gives an empty list for text without any usable number, so this also catches a
        // deck whose ids are all malformed.
        EXPECT_FALSE(ids.empty()) << "deck " << deck.id;
        for (int id : ids) EXPECT_NE(symbols.Find(id), nullptr) << "deck " << deck.id;
    }
    for (const auto& level : Get<LevelTable>().Table) {
        for (int id : Extensions::ToIntArray(level.init)) {
            EXPECT_NE(symbols.Find(id), nullptr) << "level " << level.id;
        }
    }
}

TEST_F(ShippedTablesTest, FirstLevelStartsWithTheFoxTheEggAndALock) {
    const auto* level = Get<LevelTable>().Find(1);
    ASSERT_NE(level, nullptr);
    // Compares addresses, which works because Find returns a pointer into Table: level 1 has to be
    // the very first row, not merely present.
    EXPECT_EQ(&Get<LevelTable>().Table.front(), level);  // a fresh archive unlocks level 1 only
    auto init = Extensions::ToIntArray(level->init);
    for (int id : {1003, 1004, 2}) {
        EXPECT_NE(std::find(init.begin(), init.end(), id), init.end()) << id;
    }
}

// Every level's chain, followed the way the game loop does, runs from ordinal 1 through the
// final task into a repeating one without leaving the level.
TEST_F(ShippedTablesTest, EveryLevelChainsToAFinalThenAnEndlessTask) {
    const auto& tasks = Get<TaskTable>();
    for (const auto& level : Get<LevelTable>().Table) {
        SCOPED_TRACE("level " + std::to_string(level.id));
        const auto* first = tasks.FirstOfLevel(level.id);
        const auto* final = tasks.FinalOfLevel(level.id);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(final, nullptr);
        EXPECT_EQ(TaskTable::Ordinal(first->id), 1);

        bool passedFinal = false;
        const auto* t = first;
        // The limit ends the walk if the tasks form a loop that never reaches a repeating one. The
        // check on t->end after the loop then fails, where an open loop would hang the test.
        for (int guard = 0; guard < 100; ++guard) {
            ASSERT_NE(t, nullptr) << "the chain runs off the table";
            ASSERT_EQ(t->level, level.id) << "task " << t->id;
            // Comparing pointers is enough, since the lookups return rows of the same table. This
            // stands before the break so that the row is noted before the walk can stop on it.
            if (t == final) passedFinal = true;
            if (t->end == TaskTable::EndRepeat) break;
            t = tasks.Next(t->id);
        }
        EXPECT_TRUE(passedFinal);
        EXPECT_EQ(t->end, TaskTable::EndRepeat);
        // A repeating task names itself as its successor, which is what keeps an endless run
        // going.
        EXPECT_EQ(tasks.Next(t->id), t);
    }
}

TEST_F(ShippedTablesTest, EveryTaskPrescribesThreeValidFirstRarities) {
    for (const auto& task : Get<TaskTable>().Table) {
        auto rare = Extensions::ToIntArray(task.firstRare);
        // At least three are needed, as in "1,2,2"; further entries are allowed but must be in
        // range too.
        ASSERT_GE(rare.size(), 3u) << task.id;
        for (int r : rare) {
            EXPECT_GE(r, 1) << task.id;
            EXPECT_LE(r, 4) << task.id;
        }
        EXPECT_GT(task.spins, 0) << task.id;
    }
}

TEST_F(ShippedTablesTest, WeightsApplyFromTheFirstTaskForEveryDealtType) {
    const auto& weights = Get<WeightTable>();
    for (int type : {1, 2, 3}) {
        // Rows stay in force until a later one replaces them, so a row found at ordinal 1 means
        // that no later task is without weights for this type.
        const auto* row = weights.Find(type, 1);
        ASSERT_NE(row, nullptr) << "type " << type;
        int total = 0;
        for (int w : WeightTable::Weights(*row)) total += w;
        // Single classes may have weight 0, but not all of them, or the type would have nothing to
        // pick from.
        EXPECT_GT(total, 0) << "type " << type;
    }
}

TEST_F(ShippedTablesTest, ConfigRarityAndStringRowsTheCodeReads) {
    const auto& config = Get<ConfigTable>();
    for (int key = 1; key <= 6; ++key) EXPECT_NE(config.Find(key), nullptr) << key;
    EXPECT_GT(config.Number(ConfigTable::KeyBoardHeight), 0);
    EXPECT_GT(config.Number(ConfigTable::KeyBoardWidth), 0);

    // Zero is accepted here, unlike for the board's height and width, which have to be positive.
    EXPECT_GE(config.Number(ConfigTable::KeyRevivalMoney), 0);

    for (int r = 1; r <= 4; ++r) {
        const auto* rare = Get<RareTable>().Find(r);
        ASSERT_NE(rare, nullptr) << r;
        EXPECT_FALSE(rare->richName.empty()) << r;
        EXPECT_FALSE(rare->icon.empty()) << r;
    }

    const auto& local = Get<StringTable>();
    // Ids missing from the list, such as 30 and 33, are not required. An id that code begins to
    // read should be added here.
    for (int id : {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                   18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 35, 36,
                   37, 38, 39, 40, 41, 42, 43, 50, 51, 52, 53, 57, 58, 59}) {
        EXPECT_NE(local.Find(id), nullptr) << id;
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest
