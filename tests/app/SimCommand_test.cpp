/*
 * Runs the simulator as a child process and judges it from outside, by exit status, JSON lines on
 * standard output and text on standard error. A test changes the small tables held in memory,
 * writes them to a scratch folder and names that folder on the command line; where it names none,
 * the shipped tables are used. Status 0 means success, 1 means that a check found something, and 2
 * that the input was refused. The later tests compare whole outputs, to show that splitting the
 * runs over several processes changes nothing but the speed figures.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ShellOutput.h"
#include "app/ToolPaths.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"
#include "support/SourceTree.h"
#include "support/TestTables.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

using Output = ShellOutput;

// Runs the simulator and collects its output; stderr goes to a file beside.
class SimCommand : public ::testing::Test {
  protected:
    fs::path dir;
    // A small world that tests extend before writing it out. Nothing here reaches the simulator
    // until Tables() or WriteTo puts it on disk.
    TestTables tables;

    void SetUp() override {
        dir = ScratchDir("sim");
        fs::remove_all(dir);
        fs::create_directories(dir);
        // In a Symbol row the number after the class is its pay and the last one its supply. 1004
        // shares the class of 1001 but pays 1 and not 2, and 1003 eats symbols of deck 10, which
        // holds 1004 alone, for 3 coins more.
        tables.Symbol(1001, "s1001", 2, nullptr, 1, 1, 10)
            .Symbol(1004, "s1001", 1, nullptr, 1, 1, 10)
            .Deck(10, {1004})
            .Symbol(1003, "s1003", 1, Json{{"deck", 10}, {"add", 3}}, 1, 1, 10)
            .Level(1, "1001,1003,1004");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the tables as they are at this moment and returns the folder. A change made to
    // `tables` afterwards needs another call, which writes to the same folder again.
    std::string Tables() {
        std::string t = (dir / "tables").string();
        tables.WriteTo(t);
        return t;
    }
    // Returns the full path for use on a command line. The file is closed before the return, and a
    // second call with the same name replaces it.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    // The arguments go through a shell unquoted, so a space in a path would split it. Each call
    // writes its errors to the same file, and the returned Output keeps its own copy of the text.
    Output Sim(const std::string& args) {
        return RunShell(SimPath() + " " + args, dir / "stderr.txt");
    }
};

// 1003 at 1,1 touches the 1004 at 0,0 by a corner, and corners count as neighbours. The other 1004
// at 4,3 is out of reach and stays, which is why `consumed` holds a single entry although two are
// on the board.
TEST_F(SimCommand, SpinPrintsTheResolvedBoardOfAScenario) {
    std::string scenario = WriteFile("s.json", R"({"seed":1,"task":101,"marks":[
        {"x":1,"y":1,"id":1003},{"x":0,"y":0,"id":1004},{"x":4,"y":3,"id":1004}],
        "items":[],"spins":2,"remove":1,"reroll":2})");
    Output out = Sim("spin --tables " + Tables() + " --scenario " + scenario);
    ASSERT_EQ(out.status, 0) << out.err;
    // Fatal, since the line numbers used below would be out of range otherwise; the scenario asks
    // for two spins and gets one line for each.
    ASSERT_EQ(out.lines.size(), 2u);
    auto first = out.Json(0);
    EXPECT_EQ(first["spin"], 1);
    // 1003 eats its neighbour 1004 (1 + 3), both 1004 yield 1.
    EXPECT_EQ(first["spinMoney"], 6.0);
    EXPECT_EQ(first["money"], 6.0);
    EXPECT_EQ(first["consumed"], nlohmann::json::array({1004}));
    EXPECT_EQ(first["cells"][1][1], 1003);
    EXPECT_EQ(first["cells"][0][0], 1);  // the eaten cell holds an empty mark
    // Tokens that the scenario does not spend come out as they went in.
    EXPECT_EQ(first["remove"], 1);
    EXPECT_EQ(first["reroll"], 2);
    EXPECT_EQ(first["turnWeights"].size(), 3u);
    EXPECT_EQ(first["coins"][0]["id"], 1003);
    // The money line keeps the decimal point of a double.
    EXPECT_NE(out.lines[0].find("\"money\":6.0"), std::string::npos);
    EXPECT_EQ(out.Json(1)["spin"], 2);
}

// Covers input that must be refused before anything is played: missing, malformed and oddly typed
// files, and option values outside their range. The message is compared by a fragment, so the rest
// of its wording may change.
TEST_F(SimCommand, BadInputGetsOneLineAndStatusTwo) {
    struct Case {
        const char* name;
        std::string args;
        std::string says = "";  // a part of the error line, when it matters
    };
    std::string tablesDir = Tables();
    // One table file is taken away after the folder was written in full, so the missing file is
    // the only thing wrong with it.
    fs::remove(fs::path(tablesDir) / "deck.json");
    std::string broken = (dir / "broken").string();
    tables.WriteTo(broken);
    std::ofstream(fs::path(broken) / "task.json") << "{\"Table\": [";
    // A FIFO for a table hung lint; a huge archive ran out of memory.
    std::string fifoTable = (dir / "fifo").string();
    tables.WriteTo(fifoTable);
    // The regular file has to go first, because a FIFO cannot be created under a name that is
    // taken.
    fs::remove(fs::path(fifoTable) / "task.json");
    ASSERT_TRUE(testing::MakeOddFile(fs::path(fifoTable) / "task.json", testing::OddFile::Fifo));
    ASSERT_TRUE(testing::MakeOddFile(dir / "huge.sav", testing::OddFile::Huge));
    // The scenario files are written while this array is built, before the first case runs, so
    // each needs a name of its own; a shared name would leave every case with the last text.
    const Case cases[] = {
        {"missing scenario", "spin --scenario " + (dir / "none.json").string()},
        {"malformed scenario", "spin --scenario " + WriteFile("bad.json", "{\"marks\":[")},
        {"scenario of the wrong shape",
         "spin --scenario " + WriteFile("shape.json", "{\"marks\":3}")},
        {"missing table file", "run --tables " + tablesDir},
        {"malformed table", "lint --tables " + broken},
        {"unknown option", "run --bogus"},
        {"no runs", "run --runs 0", "0 is out of range: it must be above 0"},
        {"a negative count", "run --endless -2", "-2 is out of range: it must be 0 or more"},
        {"a folder for a scenario", "spin --scenario " + dir.string(), "is a folder"},
        {"a folder for an archive", "archive check " + dir.string(), "is a folder"},
        {"a device for an archive", "archive check /dev/null", "is not a regular file"},
        {"a device for a scenario", "spin --scenario /dev/null", "is not a regular file"},
        {"a FIFO for a table", "lint --tables " + fifoTable},
        {"a FIFO for a table to run", "run --tables " + fifoTable, "(a FIFO)"},
        {"an archive of 3 GB", "archive check " + (dir / "huge.sav").string(), "is larger than"},
        {"a resume asked for several runs", "run --resume --runs 3 --data-dir " + dir.string(),
         "--runs excludes --resume"},
        {"a file for the data folder", "run --data-dir " + WriteFile("file", "x"),
         "is not a folder"},
        // Both once ran as seed 18446744073709551615.
        {"a negative seed", "run --seed -1", "'-1' is not a seed"},
        {"a seed past 2^64 - 1",
         "spin --seed 18446744073709551616 --scenario " + WriteFile("s", "{}"), "is not a seed"},
        {"a seed that is not a number", "lint --seed 1e3", "is not a seed"},
    };
    for (const auto& c : cases) {
        Output out = Sim(c.args);
        EXPECT_EQ(out.status, 2) << c.name;
        // The complaint may come on either stream, since lint reports what is wrong with tables on
        // standard output.
        EXPECT_FALSE(out.err.empty() && out.lines.empty()) << c.name;
        // The C++ runtime prints this word when an exception escapes, so finding it would mean a
        // crash and not an orderly refusal.
        EXPECT_EQ(out.err.find("terminate"), std::string::npos) << c.name;
        EXPECT_NE(out.err.find(c.says), std::string::npos) << c.name << ": " << out.err;
    }
}

TEST_F(SimCommand, RunPrintsOneLinePerRunAndASummary) {
    // The third argument marks the kind of task: 0 an ordinary one, 1 the one that wins the level,
    // 2 an endless one after it. Two tasks of 2 spins each are therefore won after 4 spins, and
    // 103 is never reached.
    tables.ClearTasks().Task(101, 1, 0, 2, 5).Task(102, 1, 1, 2, 10).Task(103, 1, 2, 2, 1000);
    Output out = Sim("run --tables " + Tables() + " --runs 3 --seed 7 --policy greedy");
    ASSERT_EQ(out.status, 0) << out.err;
    // Three runs and the summary.
    ASSERT_EQ(out.lines.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        auto line = out.Json(i);
        EXPECT_EQ(line["run"], i);
        // Run i uses the given seed plus i, here 7, 8 and 9, so a single run out of many can be
        // repeated by its own seed.
        EXPECT_EQ(line["seed"], 7 + i);
        EXPECT_EQ(line["level"], 1);
        EXPECT_EQ(line["outcome"], "win");
        EXPECT_EQ(line["tasks"], 2);
        EXPECT_EQ(line["spins"], 4);
    }
    auto summary = out.Json(3);
    EXPECT_EQ(summary["winRate"], 1.0);
    EXPECT_GT(summary["spinsPerSecond"].get<double>(), 0);
}

TEST_F(SimCommand, AStoppedRunResumesFromTheArchiveOnDisk) {
    tables.ClearTasks().Task(101, 1, 0, 3, 5).Task(102, 1, 1, 3, 10).Task(103, 1, 2, 2, 1000);
    std::string t = Tables();
    std::string data = (dir / "data").string();
    // The run is cut off in the middle and the process ends, so the archive on disk is all that
    // the resuming process has to go on.
    Output stopped = Sim("run --tables " + t + " --data-dir " + data + " --stop-after-steps 5");
    ASSERT_EQ(stopped.status, 0) << stopped.err;
    EXPECT_EQ(stopped.Json(0)["outcome"], "stopped");
    ASSERT_TRUE(fs::exists(fs::path(data) / "archive.sav"));
    Output check = Sim("archive check " + (fs::path(data) / "archive.sav").string());
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.Json(0)["result"], "loaded");
    // The archive must say that a run is in progress, or there would be nothing to resume.
    EXPECT_EQ(check.Json(0)["playing"], true);

    Output resumed = Sim("run --resume --tables " + t + " --data-dir " + data);
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(resumed.Json(0)["outcome"], "win");
    // Spins counted by the resumed process only: fewer than the six of a whole run.
    EXPECT_LT(resumed.Json(0)["spins"].get<int>(), 6);
}

// The three outcomes: a current archive with a byte order mark in front loads, one with an older
// version number is told apart from damage, and text that is no JSON counts as a fresh start.
// Status 0 is kept for the archive that loads.
TEST_F(SimCommand, ArchiveCheckTellsLoadedFreshAndOtherVersion) {
    struct Case {
        const char* text;
        const char* result;
        int status;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF{\"ver\":10,\"unlock\":[1],\"book\":[],\"level\":1,\"playing\":false,"
         "\"levelTrace\":{\"taskId\":0,\"turn\":0,\"levelTime\":0,\"endless\":0,\"coin\":0.0,"
         "\"tokenRemove\":0,\"tokenReroll\":0,\"nMark\":0}}",
         "loaded", 0},
        {"{\"ver\":9}", "other-version", 1},
        {"not json", "fresh", 1},
    };
    for (const auto& c : cases) {
        Output out = Sim("archive check " + WriteFile("a.sav", c.text));
        EXPECT_EQ(out.status, c.status) << c.text;
        ASSERT_EQ(out.lines.size(), 1u) << c.text;
        EXPECT_EQ(out.Json(0)["result"], c.result) << c.text;
    }
}

// A change to the shipped tables that lint objects to fails here, and the first finding is shown
// as the message.
TEST_F(SimCommand, LintPassesOnTheShippedTables) {
    Output out = Sim("lint");
    EXPECT_EQ(out.status, 0) << (out.lines.empty() ? out.err : out.lines[0]);
}

// Each case breaks one thing in tables that can still be played, so lint answers with status 1 and
// findings. Tables that cannot be played at all get status 2 and have a test of their own further
// down.
TEST_F(SimCommand, LintNamesTheTableRowAndFieldOfEachMistake) {
    struct Case {
        const char* name;
        std::function<void(TestTables&)> breakIt;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"unregistered class",
         [](TestTables& t) { t.Symbol(1010, "s9999"); },
         {"symbol", "1010", "clss"}},
        {"config that does not map",
         [](TestTables& t) {
             // The deck is a word where a number belongs, so the config cannot be read into its
             // fields.
             t.Symbol(1011, "s1003", 1, Json{{"deck", "ten"}});
         },
         {"symbol", "1011", "deck"}},
        {"missing deck",
         [](TestTables& t) {
             // This config can be read, but it points to deck 77 while the tables hold only deck
             // 10.
             t.Symbol(1012, "s1003", 1, Json{{"deck", 77}, {"add", 1}});
         },
         {"symbol", "1012", "deck", "77"}},
        {"deck of an unknown symbol",
         [](TestTables& t) { t.Deck(11, {4242}); },
         {"deck", "11", "4242"}},
        {"empty mark without supply",
         [](TestTables& t) { t.Symbol(1, "s1", 0, nullptr, 1, 1, 0); },
         {"symbol", "1", "count"}},
        {"no final task",
         [](TestTables& t) { t.ClearTasks().Task(101, 1, 0, 3, 5); },
         {"task", "level", "1"}},
        {"short firstRare",
         [](TestTables& t) { t.Task(101, 1, 0, 3, 5, 0, 0, 0, "1,2"); },
         {"task", "101", "firstRare"}},
        {"no mark weights",
         [](TestTables& t) { t.ClearWeights().Weight(2, 1, 1, 0, 0, 0); },
         {"weight"}},
        {"item with a use action that cannot be used",
         [](TestTables& t) {
             // The fifth argument is 2 for an item and 1 for a mark. This item's class has
             // something to do when used, but the row says that it cannot be used.
             t.Symbol(2017, "s2017", 6, Json{{"coin", 20}}, 2, 1, 2, Json{{"usable", 0}});
         },
         {"symbol", "2017", "usable"}},
        {"a switch on a class that acts the same switched off",
         [](TestTables& t) {
             t.Symbol(2061, "s2061", 1, nullptr, 2, 1, 2, Json{{"usable", 1}, {"toggle", 1}});
         },
         {"symbol", "2061", "toggle", "never depends on being switched on"}},
        {"a switch on a mark",
         [](TestTables& t) {
             // The same switch that is allowed on some items is put on a mark here, which is wrong
             // whatever its class does.
             t.Symbol(1010, "s1001", 1, nullptr, 1, 1, 2, Json{{"toggle", 1}});
         },
         {"symbol", "1010", "toggle", "removal"}},
        {"period of zero",
         [](TestTables& t) {
             // The field is spelled `perio` in the tables, and the finding must name it in that
             // spelling.
             t.Symbol(2010, "s2010", 12, Json{{"perio", 0}}, 2, 1, 2);
         },
         {"symbol", "2010", "perio"}},
    };
    for (const auto& c : cases) {
        // A copy for each case, so the mistakes do not add up and a finding can come only from the
        // one just made.
        TestTables broken = tables;
        c.breakIt(broken);
        std::string folder = (dir / "t").string();
        // The folder is used again by the next case, so files of the last one are cleared first.
        fs::remove_all(folder);
        broken.WriteTo(folder);
        Output out = Sim("lint --tables " + folder);
        EXPECT_EQ(out.status, 1) << c.name;
        std::string all;
        for (const auto& l : out.lines) all += l + "\n";
        // All fragments must occur somewhere in the joined findings, not necessarily on one line.
        for (const auto& m : c.mentions)
            EXPECT_NE(all.find(m), std::string::npos) << c.name << ": " << all;
    }
}

TEST_F(SimCommand, LintTakesASwitchOnItemsThatActOnlyWhileOn) {
    // Switched off, a defender defends nothing, a finder finds no neighbours, a producer pays
    // nothing: the switch does something on each.
    tables.Symbol(2054, "s2054", 1, Json{{"deck", 10}}, 2, 1, 2, Json{{"toggle", 1}})
        .Symbol(2060, "s2060", 1, Json{{"turn", 2}}, 2, 1, 2, Json{{"toggle", 1}})
        .Symbol(2019, "s2019", 3, nullptr, 2, 1, 2, Json{{"toggle", 1}});
    // The exit status is left unchecked, because other findings on these small tables may set it.
    Output out = Sim("lint --tables " + Tables());
    std::string all;
    for (const auto& l : out.lines) all += l + "\n";
    // The bare test tables have findings of their own; none is about a switch.
    EXPECT_EQ(all.find("field toggle"), std::string::npos) << all;
}

// A toggle flips the item before the spin it names, so 2012 is on, off and on again, and 1002 pays
// 2, 1 and 2. A use also happens before its spin: 2044 has taken 3 twice by then, and its use pays
// back 12.
TEST_F(SimCommand, SpinTakesItemUsesAndSwitchesBetweenSpins) {
    // Shipped tables: 2012 adds 1 to the marks of its deck (1002 among them) while it is on;
    // 2044 costs 3 a spin and pays back twice what it took when used.
    std::string scenario = WriteFile("s.json", R"({"seed":1,"task":101,
        "marks":[{"x":0,"y":0,"id":1002}],"items":[2044,2012],"spins":3,
        "use":[{"spin":3,"id":2044}],"toggle":[{"spin":2,"id":2012},{"spin":3,"id":2012}]})");
    Output out = Sim("spin --scenario " + scenario);
    ASSERT_EQ(out.status, 0) << out.err;
    ASSERT_EQ(out.lines.size(), 3u);
    // Pay of the first entry with this id, or 0 if the symbol is not on the line, so a missing
    // symbol shows up as a wrong amount.
    auto coinsOf = [](const nlohmann::json& line, int id) {
        for (const auto& c : line["coins"])
            if (c["id"] == id) return c["coins"].get<double>();
        return 0.0;
    };
    EXPECT_EQ(coinsOf(out.Json(0), 1002), 2.0);
    EXPECT_EQ(coinsOf(out.Json(1), 1002), 1.0);  // switched off before spin 2
    EXPECT_EQ(coinsOf(out.Json(2), 1002), 2.0);  // and on again before spin 3
    EXPECT_EQ(out.Json(1)["consumed"], nlohmann::json::array());
    // Spin 2 must consume nothing: flipping a switch does not use up the item, while using it
    // does.
    EXPECT_EQ(out.Json(2)["consumed"], nlohmann::json::array({2044}));  // a used item is consumed
    // Spin 3: -3 so far, 12 paid back by the use, 2 from the spin.
    EXPECT_EQ(out.Json(2)["money"], 11.0);
}

TEST_F(SimCommand, SpinSpendsRemoveAndRerollTokensBetweenSpins) {
    // Shipped tables: 2005 pays 6 for every symbol removed, 2008 pays 4 for every reroll; what
    // items pay between spins joins the money at the next spin.
    std::string scenario = WriteFile("s.json", R"({"seed":1,"task":101,
        "marks":[{"x":0,"y":0,"id":1002},{"x":1,"y":0,"id":1002}],"items":[2005,2008],
        "spins":2,"remove":1,"reroll":2,
        "spendRemove":[{"spin":2,"id":1002}],"spendReroll":[{"spin":1},{"spin":2}]})");
    Output out = Sim("spin --scenario " + scenario);
    ASSERT_EQ(out.status, 0) << out.err;
    ASSERT_EQ(out.lines.size(), 2u);
    auto first = out.Json(0), second = out.Json(1);
    // The reroll after spin 1 is on its line: a token spent, 2008's pay waiting.
    EXPECT_EQ(first["reroll"], 1);
    // The removal is set for spin 2, so its token is still there after spin 1.
    EXPECT_EQ(first["remove"], 1);
    EXPECT_EQ(first["turnMoney"], 4.0);
    EXPECT_EQ(first["money"], 4.0);  // two 1002 side by side, 2 each
    // Before spin 2 the first 1002 went with the remove token.
    EXPECT_EQ(second["remove"], 0);
    EXPECT_EQ(second["removed"], nlohmann::json::array({1002}));
    // The removed symbol leaves an empty mark, id 1, in its cell.
    EXPECT_EQ(second["cells"][0][0], 1);
    EXPECT_EQ(second["reroll"], 0);
    // 4 so far, 4 for the first reroll, 6 for the removal, 1 from the spin.
    EXPECT_EQ(second["money"], 15.0);
    // Only the second reroll is waiting now. The 4 of the first and the 6 of the removal were
    // moved into the money by spin 2, so they must not appear here again.
    EXPECT_EQ(second["turnMoney"], 4.0);

    // A spin whose offer is passed leaves nothing to reroll.
    tables.Symbol(1010, "s1063", 1, Json{{"percent", 100}, {"choose", 0}}, 1, 1, 10);
    // Tables() is called here, after 1010 was added, so the folder holds the new symbol. The
    // reroll then has no offer to act on, and the scenario is refused where it might have ended
    // with the token quietly unspent.
    Output passed = Sim("spin --tables " + Tables() + " --scenario " +
                        WriteFile("p.json", R"({"marks":[{"x":0,"y":0,"id":1010}],"reroll":1,
                            "spendReroll":[{"spin":1}]})"));
    EXPECT_EQ(passed.status, 2);
    EXPECT_NE(passed.err.find("no offer of marks follows"), std::string::npos) << passed.err;
}

// These scenarios are well-formed or nearly so but ask for something that cannot be done, and must
// be refused by name. No tables are given, so symbols and tasks are looked up in the shipped ones.
TEST_F(SimCommand, ScenarioMistakesAreNamed) {
    struct Case {
        const char* name;
        std::string text;
        const char* mention;
    };
    // The board is 5 by 4 with cells counted from 0, so y 4 is the first row below it and x -1 the
    // first column to the left. Without a `spins` field a scenario plays one spin, hence the range
    // 1 to 1 for a reroll at spin 2. The 100000 open brackets check that the depth is limited
    // while reading, before deep recursion could exhaust the stack.
    const Case cases[] = {
        {"1e300 for a cell", R"({"marks":[{"x":1e300,"y":0,"id":1001}]})", "\"x\""},
        {"a use after the last spin", R"({"spins":1,"use":[{"spin":2,"id":1001}]})", "\"spin\""},
        {"a use of a symbol not on the board", R"({"spins":1,"use":[{"spin":1,"id":2044}]})",
         "2044"},
        {"a use of a symbol that cannot be used",
         R"({"marks":[{"x":0,"y":0,"id":1001}],"use":[{"spin":1,"id":1001}]})", "cannot be used"},
        {"a switch of a symbol that has none",
         R"({"marks":[{"x":0,"y":0,"id":1001}],"toggle":[{"spin":1,"id":1001}]})", "no switch"},
        {"a task the table lacks", R"({"task":110})", "110"},
        {"an item that is a mark", R"({"items":[1001]})", "1001"},
        {"nesting past the limit", "{\"marks\":" + std::string(100000, '[') + "}", "nests"},
        // Each of these was played without a word, and some changed what the spins paid.
        {"a use at spin 0", R"({"spins":1,"items":[2044],"use":[{"spin":0,"id":2044}]})",
         "outside 1 to 1"},
        {"a use in a scenario of no spins", R"({"spins":0,"items":[2044],"use":[{"id":2044}]})",
         "plays no spins"},
        {"a mark left of the board", R"({"marks":[{"x":-1,"y":0,"id":1001}]})", "off the board"},
        {"a mark far right of the board", R"({"marks":[{"x":2147483647,"y":0,"id":1001}]})",
         "at x 2147483647"},
        {"a mark below the board", R"({"marks":[{"x":0,"y":4,"id":1001}]})", "5 x 4"},
        {"an unknown field", R"({"spin":3})", "\"spin\" is not a scenario field"},
        {"an unknown field of a mark", R"({"marks":[{"x":0,"y":0,"z":1,"id":1001}]})", "\"z\""},
        {"an unknown field of an action", R"({"items":[2044],"use":[{"turn":1,"id":2044}]})",
         "\"turn\""},
        {"a removal without a token",
         R"({"marks":[{"x":0,"y":0,"id":1001}],"spendRemove":[{"spin":1,"id":1001}]})",
         "no remove token"},
        {"a removal of an item", R"({"items":[2044],"remove":1,"spendRemove":[{"id":2044}]})",
         "not a mark"},
        {"a removal of the lock",
         R"({"marks":[{"x":0,"y":0,"id":2}],"remove":1,"spendRemove":[{"id":2}]})",
         "the lock cannot be removed"},
        {"a reroll without a token", R"({"spendReroll":[{"spin":1}]})", "no reroll token"},
        {"a reroll after the last spin", R"({"reroll":1,"spendReroll":[{"spin":2}]})",
         "outside 1 to 1"},
        {"a reroll of a symbol", R"({"reroll":1,"spendReroll":[{"spin":1,"id":1001}]})", "\"id\""},
    };
    for (const auto& c : cases) {
        // The same file name serves all cases, because each is run right after its text is
        // written.
        Output out = Sim("spin --scenario " + WriteFile("bad.json", c.text));
        EXPECT_EQ(out.status, 2) << c.name;
        EXPECT_NE(out.err.find(c.mention), std::string::npos) << c.name << ": " << out.err;
    }
}

// The two runs use seeds 4 and 5, and the second must equal a lone run with seed 5. If it started
// from the archive the first run left behind, level 2 would be unlocked, 1005 with its pay of 50
// could be offered, and the results could differ.
TEST_F(SimCommand, EveryRunOfOneCommandStartsFromTheSameStoredArchive) {
    // Level 1 is won at once; the win unlocks level 2, whose symbol 1005 the offers then hold.
    tables.ClearTasks()
        .Task(101, 1, 0, 2, 1)
        .Task(102, 1, 1, 2, 1)
        .Task(103, 1, 2, 2, 1000)
        .Task(201, 2, 1, 2, 1)
        .Symbol(1005, "s1001", 50, nullptr, 1, 1, 10, Json{{"level", 2}})
        .Level(2, "1001");
    std::string t = Tables();
    std::string both = (dir / "both").string();
    Output two = Sim("run --tables " + t + " --data-dir " + both + " --runs 2 --seed 4");
    ASSERT_EQ(two.status, 0) << two.err;
    // The first run has to win, since without the unlock there would be nothing to leak into the
    // second.
    ASSERT_EQ(two.Json(0)["outcome"], "win");
    Output alone =
        Sim("run --tables " + t + " --data-dir " + (dir / "alone").string() + " --runs 1 --seed 5");
    ASSERT_EQ(alone.status, 0) << alone.err;
    // The run number is left out of the comparison: the same seed is run 1 in one command and run
    // 0 in the other.
    for (const char* key : {"outcome", "tasks", "spins", "money", "marks"})
        EXPECT_EQ(two.Json(1)[key], alone.Json(0)[key]) << key;
    // Without a data folder the runs start from the same fresh archive as well.
    Output memory = Sim("run --tables " + t + " --runs 2 --seed 4");
    for (const char* key : {"outcome", "tasks", "spins", "money", "marks"})
        EXPECT_EQ(memory.Json(1)[key], alone.Json(0)[key]) << key;
}

// The start of a file's name is its expected result, so a new archive is covered by adding it to
// the folder under a fitting name. A name with neither prefix is expected to load.
TEST_F(SimCommand, ArchiveCheckResumesTheStoredRunAndNamesWhatFails) {
    // Every archive of the fuzz corpus: those that once broke the game come out as their names
    // say, with the failing field named.
    fs::path corpus = SourceTree() / "fuzz" / "corpus" / "archive";
    int files = 0;
    for (const auto& e : fs::directory_iterator(corpus)) {
        std::string name = e.path().filename();
        Output out = Sim("archive check " + e.path().string());
        ASSERT_EQ(out.lines.size(), 1u) << name << ": " << out.err;
        auto line = out.Json(0);
        // rfind from position 0 can match only at the start, so this is a test for a prefix.
        std::string expected = name.rfind("fresh-", 0) == 0      ? "fresh"
                               : name.rfind("run-lost-", 0) == 0 ? "run-lost"
                                                                 : "loaded";
        EXPECT_EQ(line["result"], expected) << name;
        EXPECT_EQ(out.status, expected == "loaded" ? 0 : 1) << name;
        // Both failing results must explain themselves.
        if (expected != "loaded") {
            EXPECT_FALSE(line["error"].get<std::string>().empty()) << name;
        }
        ++files;
    }
    // An empty or nearly empty folder would pass the loop without checking much, so a minimum
    // number of files is required.
    EXPECT_GT(files, 20);
    Output dealType = Sim("archive check " + (corpus / "run-lost-deal-type-99.sav").string());
    EXPECT_NE(dealType.Json(0)["error"].get<std::string>().find("symbolType"), std::string::npos);
    // Losing the run does not lose the player's progress: the unlocked levels are still read from
    // the same archive.
    EXPECT_EQ(dealType.Json(0)["unlock"], nlohmann::json::array({1}));
}

// Mistakes that leave nothing playable, so lint ends with 2 and not with the 1 it gives for
// ordinary findings. Its explanation is still looked for on standard output.
TEST_F(SimCommand, LintReportsATableThatCannotBePlayed) {
    struct Case {
        const char* name;
        std::function<void(TestTables&)> breakIt;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"a level without tasks", [](TestTables& t) { t.Level(2, ""); }, {"level", "2", "tasks"}},
        {"a board of 100 x 100",
         [](TestTables& t) { t.Config(1, 100).Config(2, 100); },
         {"config", "number", "1 to 10"}},
        {"only endless tasks",
         [](TestTables& t) { t.ClearTasks().Task(101, 1, 2, 3, 5).Task(102, 1, 2, 3, 5); },
         {"task", "101", "never be won"}},
        {"no tasks", [](TestTables& t) { t.ClearTasks(); }, {"task", "no tasks"}},
        {"a repeated first task",
         [](TestTables& t) {
             // 102 has `end` set, so the level can be won and the repeated 101 is the mistake left
             // to report.
             t.Tasks({Json{{"id", 101}, {"level", 1}, {"spins", 3}, {"firstRare", "1,1,1"}},
                      Json{{"id", 101}, {"level", 1}, {"spins", 3}, {"firstRare", "1,1,1"}},
                      Json{{"id", 102}, {"level", 1}, {"end", 1}, {"spins", 3}}});
         },
         {"task", "101", "twice"}},
        {"a supply at the integer limit",
         [](TestTables& t) { t.Symbol(1010, "s1001", 1, nullptr, 1, 1, 2147483647); },
         {"symbol", "1010", "count"}},
    };
    for (const auto& c : cases) {
        TestTables broken = tables;
        c.breakIt(broken);
        std::string folder = (dir / "t").string();
        fs::remove_all(folder);
        broken.WriteTo(folder);
        Output lint = Sim("lint --tables " + folder);
        EXPECT_EQ(lint.status, 2) << c.name;
        std::string all;
        for (const auto& l : lint.lines) all += l + "\n";
        for (const auto& m : c.mentions)
            EXPECT_NE(all.find(m), std::string::npos) << c.name << ": " << all;
        // The game's own commands refuse it too, with one line instead of a hang.
        Output run = Sim("run --tables " + folder);
        // Only the status is compared for `run`; the wording is checked on lint's output above.
        EXPECT_EQ(run.status, 2) << c.name;
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing

namespace com::ostrune::fennicrest::testing {
namespace {

// Every line but the speed figures of the summary.
std::vector<std::string> WithoutSpeed(const Output& out) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        // Parsing and dumping again puts each line into one form, so the comparison is about
        // values and not about how the text was laid out. Erasing a key that a line lacks does
        // nothing, so run lines and the summary can be treated alike.
        auto line = out.Json(i);
        line.erase("seconds");
        line.erase("spinsPerSecond");
        lines.push_back(line.dump());
    }
    return lines;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty text and no error.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines are compared as a list, so their order counts too: output from several processes must
// come out in the order of the runs, however they finish. The random policy makes each run depend
// on its seed, which would show a run that was given the wrong one.
TEST_F(SimCommand, RunsOnSeveralProcessesPrintWhatOneProcessPrints) {
    tables.ClearTasks()
        .Task(101, 1, 0, 3, 5)
        .Task(102, 1, 1, 3, 12)
        .Task(103, 1, 2, 3, 30)
        .Task(104, 1, 3, 3, 1000);
    std::string t = Tables();
    const std::string args = "run --tables " + t + " --runs 11 --seed 3 --policy random";
    Output one = Sim(args);
    ASSERT_EQ(one.status, 0) << one.err;
    // Eleven runs and the summary.
    ASSERT_EQ(one.lines.size(), 12u);
    // Eleven runs do not divide evenly between 2 processes, and 16 is more processes than there
    // are runs, so some may have nothing to do.
    for (int jobs : {2, 16}) {
        Output many = Sim(args + " --jobs " + std::to_string(jobs));
        ASSERT_EQ(many.status, 0) << many.err;
        EXPECT_EQ(WithoutSpeed(many), WithoutSpeed(one)) << jobs << " processes";
    }
    // With a data folder each process keeps its own archive, and the folder ends as one
    // process leaves it.
    std::string alone = (dir / "alone").string();
    std::string shared = (dir / "shared").string();
    Output oneOnDisk = Sim(args + " --data-dir " + alone);
    // Each command gets a data folder of its own, so neither starts from an archive the other has
    // written.
    Output manyOnDisk = Sim(args + " --data-dir " + shared + " --jobs 3");
    ASSERT_EQ(manyOnDisk.status, 0) << manyOnDisk.err;
    EXPECT_EQ(WithoutSpeed(manyOnDisk), WithoutSpeed(oneOnDisk));
    EXPECT_EQ(FileText(fs::path(shared) / "archive.sav"),
              FileText(fs::path(alone) / "archive.sav"));
    // Two missing files would both read as empty and compare equal, so the archive must also hold
    // something.
    EXPECT_FALSE(FileText(fs::path(shared) / "archive.sav").empty());
}

// A failure in a child process has to reach the caller unchanged: the same status, the same lines
// and the same error text, not repeated by each of the three processes.
TEST_F(SimCommand, ARunThatFailsOnAnotherProcessEndsTheCommandAsOnOne) {
    std::string t = Tables();
    // A level the tables lack: the first run fails at its start, on whichever process.
    Output bad = Sim("run --tables " + t + " --runs 5 --level 9 --jobs 3");
    Output badAlone = Sim("run --tables " + t + " --runs 5 --level 9");
    EXPECT_EQ(bad.status, badAlone.status);
    // Comparing the two commands is not enough, since both could be wrong in the same way, so the
    // status for refused input is required as well.
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.lines, badAlone.lines);
    EXPECT_EQ(bad.err, badAlone.err);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
