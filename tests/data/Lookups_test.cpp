/*
 * Checks the lookups that game code makes on loaded tables: by id, by level, by task order and by
 * weight, along with text formatting. The static functions take no table argument and read
 * GameTables::Instance(), so the fixture loads that instance before each test and clears it
 * afterwards. Formatting and the hand-built task table need no loaded data. Misses are tested as
 * closely as hits, since callers get 0, an empty value or null instead of an exception.
 */
#include <gtest/gtest.h>

#include "data/ConfigTable.h"
#include "data/DeckTable.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "data/RareTable.h"
#include "data/SmallTables.h"
#include "data/StringTable.h"
#include "data/TaskTable.h"
#include "data/WeightTable.h"

namespace com::ostrune::fennicrest {
namespace {

// The static lookups read the process-wide tables.
class LookupsTest : public ::testing::Test {
  protected:
    void SetUp() override { GameTables::Instance().LoadFromStrings(testing::SmallTables()); }
    void TearDown() override { GameTables::Instance().Clear(); }
    const GameTables& tables = GameTables::Instance();
};

TEST_F(LookupsTest, ConfigReadsFirstRowOfAnId) {
    EXPECT_EQ(ConfigTable::GetInt(ConfigTable::KeyBoardHeight), 4);  // not the later 99
    EXPECT_EQ(ConfigTable::GetInt(ConfigTable::KeyBoardWidth), 5);
    EXPECT_EQ(ConfigTable::GetString(ConfigTable::KeySkipVerifyName), "测试");
    EXPECT_EQ(ConfigTable::GetInt(77), 0);
    EXPECT_EQ(ConfigTable::GetString(77), "");
}

TEST_F(LookupsTest, StringGetAndFormat) {
    EXPECT_EQ(StringTable::Get(11), "使用");  // first of two rows
    EXPECT_EQ(StringTable::Get(12345), "");
    // The pattern of string 8 is "剩余{0}次 目标{1}", so 3 goes to {0} and 250 to {1}.
    EXPECT_EQ(StringTable::Format(8, 3, 250), "剩余3次 目标250");
    EXPECT_EQ(StringTable::Format(9, std::string("???")), "第???回合");
    EXPECT_EQ(StringTable::Format(11), "使用");
}

TEST_F(LookupsTest, LookupsWithoutTablesFallBack) {
    // Undoes the load from SetUp to show that the static lookups cope with having no tables at
    // all; TearDown may clear a second time.
    GameTables::Instance().Clear();
    EXPECT_EQ(ConfigTable::GetInt(1), 0);
    EXPECT_EQ(StringTable::Get(8), "");
    EXPECT_TRUE(DeckTable::Get(3).empty());
}

struct FormatCase {
    const char* pattern;
    std::vector<std::string> args;
    const char* expected;
};

// Doubled braces stand for literal ones, so "{{0}}" gives "{0}". An index with no argument, and
// braces that do not hold a plain number, are copied as they stand instead of raising an error.
TEST(StringFormat, CompositeFormatting) {
    const FormatCase cases[] = {
        {"no placeholder", {"a"}, "no placeholder"}, {"{0}", {"a"}, "a"},
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},        {"{0}{1}{2}", {"x", "y", "z"}, "xyz"},
        {"{{0}} is {0}", {"a"}, "{0} is a"},         {"{2} stays", {"a"}, "{2} stays"},
        {"{x} {} { 0} {", {"a"}, "{x} {} { 0} {"},   {"", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTable::FormatText(c.pattern, c.args), c.expected) << c.pattern;
    }
}

TEST(StringFormat, NumbersAsArguments) {
    EXPECT_EQ(StringTable::ArgText(-42), "-42");
    EXPECT_EQ(StringTable::ArgText(int64_t{12345678901}), "12345678901");
    // Whole doubles are written without a decimal point or an exponent: 1e6 must not come out as
    // "1e+06".
    EXPECT_EQ(StringTable::ArgText(1500.0), "1500");
    EXPECT_EQ(StringTable::ArgText(1e6), "1000000");
    EXPECT_EQ(StringTable::ArgText(2.5), "2.5");
    EXPECT_EQ(StringTable::ArgText(-0.125), "-0.125");
}

TEST_F(LookupsTest, DeckListsAreParsedOnceAndShared) {
    const auto& deck = DeckTable::Get(3);
    EXPECT_EQ(deck, (std::vector<int>{1001, 1002, 1003}));
    // The same address means the list is parsed once and kept, so repeated calls do not build new
    // vectors.
    EXPECT_EQ(&deck, &DeckTable::Get(3));
    EXPECT_TRUE(DeckTable::Get(4).empty());                         // only white space
    // From "1001,,x, -7 ,+8,99999999999" the empty piece, the x and the number too big for an int
    // are dropped. Spaces around a number and a leading plus are accepted.
    EXPECT_EQ(DeckTable::Get(5), (std::vector<int>{1001, -7, 8}));  // bad pieces skipped
    EXPECT_TRUE(DeckTable::Get(404).empty());
    EXPECT_EQ(tables.GetTable<DeckTable>()->Find(5)->elements, "1001,,x, -7 ,+8,99999999999");
}

TEST_F(LookupsTest, TaskOrder) {
    const auto* tasks = tables.GetTable<TaskTable>();
    EXPECT_EQ(tasks->FirstOfLevel(1)->id, 101);
    EXPECT_EQ(tasks->FirstOfLevel(2)->id, 201);
    EXPECT_EQ(tasks->FirstOfLevel(9), nullptr);
    EXPECT_EQ(tasks->FinalOfLevel(1)->id, 102);
    EXPECT_EQ(tasks->FinalOfLevel(2)->id, 201);
    EXPECT_EQ(tasks->Next(101)->id, 102);
    EXPECT_EQ(tasks->Next(102)->id, 103);
    // Task 103 follows itself, so a caller that keeps asking for the next task stays on it. Task
    // 201 has no successor and gives null, just as an unknown id does.
    EXPECT_EQ(tasks->Next(103)->id, 103);  // repeats itself
    EXPECT_EQ(tasks->Next(201), nullptr);
    EXPECT_EQ(tasks->Next(999), nullptr);
    // The ordinal is the task's place within its level: 203 is the third task of level 2.
    EXPECT_EQ(TaskTable::Ordinal(203), 3);
}

TEST_F(LookupsTest, FinalTaskIsTheLastEndOneRowOfTheLevel) {
    TaskTable tasks;
    auto row = [](int id, int level, int end) {
        TaskTable::Data d;
        d.id = id;
        d.level = level;
        d.end = end;
        return d;
    };
    // Level 1 has two rows with end 1, and the later one, 103, wins. Level 2 has none, so there is
    // no final task.
    tasks.Table = {row(101, 1, 1), row(102, 1, 0), row(103, 1, 1), row(201, 2, 0)};
    EXPECT_EQ(tasks.FinalOfLevel(1)->id, 103);
    EXPECT_EQ(tasks.FinalOfLevel(2), nullptr);
}

TEST_F(LookupsTest, LevelUnlockOrder) {
    const auto* levels = tables.GetTable<LevelTable>();
    EXPECT_EQ(levels->Find(2)->gName, "狼");
    EXPECT_EQ(levels->Next(1)->id, 2);
    EXPECT_EQ(levels->Next(2), nullptr);
    EXPECT_EQ(levels->Find(3), nullptr);
}

TEST_F(LookupsTest, WeightRowInForceIsTheLastApplicable) {
    const auto* weights = tables.GetTable<WeightTable>();
    struct Case {
        int type, ordinal;
        int expectedClass1;  // 0: no row
    };
    // A row applies from its starting task until a later one takes over: type 1 has 100 at
    // ordinals 1 and 2, then 80 from 3 onwards. Ordinal 0 comes before the first row, and type 3
    // has no rows, so both give null.
    for (auto c : {Case{1, 1, 100}, Case{1, 2, 100}, Case{1, 3, 80}, Case{1, 9, 80}, Case{2, 5, 50},
                   Case{1, 0, 0}, Case{3, 5, 0}}) {
        const auto* row = weights->Find(c.type, c.ordinal);
        if (c.expectedClass1 == 0) {
            EXPECT_EQ(row, nullptr) << c.type << "/" << c.ordinal;
        } else {
            ASSERT_NE(row, nullptr) << c.type << "/" << c.ordinal;
            EXPECT_EQ(row->class_1, c.expectedClass1) << c.type << "/" << c.ordinal;
        }
    }
}

TEST_F(LookupsTest, RarityRows) {
    const auto* rares = tables.GetTable<RareTable>();
    EXPECT_EQ(rares->Find(1)->icon, "r1");
    // The markup is kept as written; the table does not resolve it.
    EXPECT_EQ(rares->Find(2)->richName, "稀有<symbol=1001>");
    EXPECT_EQ(rares->Find(5), nullptr);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
