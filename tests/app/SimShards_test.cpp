/*
 * Drives the simulator as a separate program and checks that a job split into shards or worker
 * processes gives the same results as one process. SetUp writes a small set of tables to an
 * emptied scratch folder, and each test builds shell commands that read them. The tests compare
 * captured stdout, one JSON object per line with the summary last, after WithoutSpeed has taken
 * out the timing figures. For refused input they look at the exit status and stderr instead.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ShellOutput.h"
#include "app/ToolPaths.h"
#include "support/ScratchDir.h"
#include "support/TestTables.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

using Output = ShellOutput;

// Runs of the simulator split in shards and put back together.
class SimShards : public ::testing::Test {
  protected:
    fs::path dir;
    TestTables tables;
    std::string t;

    void SetUp() override {
        dir = ScratchDir("shards");
        // Clears what an interrupted run may have left, so an old shard file can't pass for a new
        // one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The ids refer to each other: symbol 1003 names deck 10, deck 10 holds 1004, and the
        // level lists all three symbols. Change them together.
        tables.Symbol(1001, "s1001", 2, nullptr, 1, 1, 10)
            .Symbol(1004, "s1001", 1, nullptr, 1, 1, 10)
            .Deck(10, {1004})
            .Symbol(1003, "s1003", 1, Json{{"deck", 10}, {"add", 3}}, 1, 1, 10)
            .Level(1, "1001,1003,1004")
            .ClearTasks()
            .Task(101, 1, 0, 3, 5)
            .Task(102, 1, 1, 3, 12)
            .Task(103, 1, 2, 3, 30)
            .Task(104, 1, 3, 3, 1000);
        t = (dir / "tables").string();
        tables.WriteTo(t);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A shell command line; stdout is collected, stderr goes to a file beside.
    Output Shell(const std::string& cmd) { return RunShell(cmd, dir / "stderr.txt"); }
    static std::string Sim() { return testing::SimPath(); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // The lines without the figures that depend on the machine.
    static std::vector<std::string> WithoutSpeed(const Output& out) {
        // Parsing and dumping again also evens out spacing and key order, so equal results here
        // mean equal values, not equal text. Erasing a key that a line lacks does nothing.
        std::vector<std::string> lines;
        for (const auto& text : out.lines) {
            auto line = nlohmann::json::parse(text);
            line.erase("seconds");
            line.erase("spinsPerSecond");
            lines.push_back(line.dump());
        }
        return lines;
    }
};

TEST_F(SimShards, ShardsPlayedByGnuParallelMergeIntoWhatOneProcessPrints) {
    // The shell's lookup fails when the tool is absent, and the test is then skipped, not failed.
    if (std::system("command -v parallel >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU parallel is not installed (scripts/setup installs it)";
    const std::string args =
        Sim() + " run --tables " + t + " --runs 10 --seed 5 --policy random --details";
    Output one = Shell(args);
    ASSERT_EQ(one.status, 0) << one.err;
    // Ten run lines from --details, plus the summary.
    ASSERT_EQ(one.lines.size(), 11u);
    // The quoted '>' reaches parallel as an argument, so each job redirects its own output;
    // unquoted, the outer shell would send everything to one file. {} becomes 0, 1 or 2, in the
    // shard number and the file name alike.
    Output shards = Shell("parallel --halt now,fail=1 " + args + " --shard {}/3 --jobs 2 '>' " +
                          Path("shard{}.txt") + " ::: 0 1 2");
    ASSERT_EQ(shards.status, 0) << shards.err;
    // A shard's summary counts its own runs and names its place in the whole.
    std::ifstream first(Path("shard1.txt"));
    std::string line, last;
    while (std::getline(first, line)) last = line;
    // The loop above leaves the final line, the summary, in last. Ten runs over three shards can't
    // divide evenly; shard 1 gets three.
    auto summary = nlohmann::json::parse(last);
    EXPECT_EQ(summary["runs"], 3);
    EXPECT_EQ(summary["shard"], "1/3");
    EXPECT_EQ(summary["of"], 10);

    // The files are given out of order on purpose: merge has to restore the run order itself.
    Output merged = Shell(Sim() + " merge " + Path("shard2.txt") + " " + Path("shard0.txt") + " " +
                          Path("shard1.txt"));
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(WithoutSpeed(merged), WithoutSpeed(one));
    // The run lines are the very text one process prints.
    for (size_t i = 0; i + 1 < one.lines.size(); ++i) EXPECT_EQ(merged.lines[i], one.lines[i]);
}

TEST_F(SimShards, MergeNamesWhatIsMissingTwiceOrOfAnotherCommand) {
    const std::string args = Sim() + " run --tables " + t + " --runs 5 --seed 2";
    for (int k : {0, 1})
        ASSERT_EQ(Shell(args + " --shard " + std::to_string(k) + "/2 > " +
                        Path("s" + std::to_string(k) + ".txt"))
                      .status,
                  0);
    ASSERT_EQ(Shell(args + " --shard 1/3 > " + Path("other.txt")).status, 0);
    // A shard killed before its summary.
    ASSERT_EQ(Shell("head -n 1 " + Path("s1.txt") + " > " + Path("cut.txt")).status, 0);
    // Each case is a file list that merge must refuse with status 2, nothing on stdout, and a
    // message on stderr containing the given words.
    struct Case {
        std::string files;
        std::string message;
    } cases[] = {
        {Path("s0.txt"), "shard 1/2 is missing"},
        {Path("s0.txt") + " " + Path("s0.txt"), "is also in"},
        {Path("s0.txt") + " " + Path("other.txt"), "differ"},
        {Path("s0.txt") + " " + Path("cut.txt"), "no summary"},
        {Path("none.txt"), "cannot open"},
    };
    for (const auto& c : cases) {
        Output out = Shell(Sim() + " merge " + c.files);
        EXPECT_EQ(out.status, 2) << c.files;
        EXPECT_TRUE(out.lines.empty()) << c.files;
        EXPECT_NE(out.err.find(c.message), std::string::npos) << c.files << ": " << out.err;
    }
    // Shards count from zero, so 3/3 is already out of range; the others lack a slash, a number, a
    // positive count or a non-negative index.
    for (const char* bad : {"3/3", "1", "a/2", "1/0", "-1/2"}) {
        Output out = Shell(args + " --shard " + bad);
        EXPECT_EQ(out.status, 2) << bad;
        EXPECT_NE(out.err.find("K/N"), std::string::npos) << bad << ": " << out.err;
    }
}

TEST_F(SimShards, AnExpertPlaysTheSameRunsOnSeveralProcessesAndInShards) {
    const std::string args = Sim() + " run --tables " + t + " --runs 4 --seed 9 --policy expert";
    Output one = Shell(args + " --details");
    ASSERT_EQ(one.status, 0) << one.err;
    Output many = Shell(args + " --details --jobs 3");
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(WithoutSpeed(many), WithoutSpeed(one));
    // With --details the front line is a run, not the summary, so it carries the per-run counters.
    auto line = nlohmann::json::parse(one.lines.front());
    EXPECT_GT(line["decisions"].get<int>(), 0);
    EXPECT_TRUE(line.contains("rerolls") && line.contains("removed"));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
