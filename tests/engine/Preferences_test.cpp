/*
 * Checks that preferences set through one object are found by the next one attached to the same
 * file, which is how these tests play a restart. The other cases put something unusable at the
 * preferences path, or a link at the temporary path beside it, and expect the defaults first and a
 * working file or value after the next change. The fixture gives each test an empty directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Preferences.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so dir must stay above file, which
    // is built from it.
    fs::path dir = ScratchDir("prefs");
    fs::path file = dir / "prefs.json";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PreferencesTest, ASwitchSurvivesARestart) {
    {
        Preferences first;
        first.AttachFile(file);
        first.SetInt("Accelerate", 1);
        first.SetInt("ShowAnimation", 0);
        first.SetString("GuestAccount1", "guest_7");
    }
    // The next start of the game reads what the last one wrote.
    Preferences second;
    second.AttachFile(file);
    EXPECT_EQ(second.GetInt("Accelerate", 0), 1);
    // The default passed here is the opposite of the stored value, so a 0 can only have come from
    // the file.
    EXPECT_EQ(second.GetInt("ShowAnimation", 1), 0);
    EXPECT_EQ(second.GetString("GuestAccount1"), "guest_7");
    EXPECT_EQ(second.GetInt("SoundsOn", 1), 1) << "never written: the default";
}

TEST_F(PreferencesTest, AnUnreadableFileStartsFromTheDefaults) {
    std::ofstream(file) << "{not json";
    Preferences prefs;
    prefs.AttachFile(file);
    EXPECT_EQ(prefs.GetInt("Accelerate", 0), 0);
    prefs.SetInt("Accelerate", 1);
    // prefs is still alive at this point, so SetInt itself must have written the file; a save in
    // the destructor would come too late.
    Preferences again;
    again.AttachFile(file);
    EXPECT_EQ(again.GetInt("Accelerate", 0), 1) << "the next change replaces the damaged file";
}

// Reads the bytes as they are; a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary file left as a link (by another user of the folder, say) must not carry the
// preferences into whatever it points at.
TEST_F(PreferencesTest, ATemporaryFileThatIsALinkIsReplacedNotFollowed) {
    const fs::path elsewhere = dir / "elsewhere.txt";
    std::ofstream(elsewhere) << "not the game's";
    // The first link leads to a file whose text would be overwritten, the second to a name that
    // would be created.
    for (const fs::path& target : {elsewhere, dir / "nothing-here"}) {
        SCOPED_TRACE(target.filename().string());
        fs::remove(dir / "prefs.json.tmp");
        fs::create_symlink(target, dir / "prefs.json.tmp");
        Preferences prefs;
        prefs.AttachFile(file);
        prefs.SetInt("Accelerate", 1);
        EXPECT_EQ(ReadAll(elsewhere), "not the game's");
        EXPECT_FALSE(fs::exists(dir / "nothing-here")) << "no file made through a dangling link";
        // symlink_status looks at the link itself. Plain exists follows it, and would report a
        // dangling link as gone while it was still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "prefs.json.tmp")));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        Preferences again;
        again.AttachFile(file);
        EXPECT_EQ(again.GetInt("Accelerate", 0), 1);
    }
}

class OddPreferencesFile : public PreferencesTest,
                           public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(OddPreferencesFile, StartsFromTheDefaults) {
    ASSERT_TRUE(MakeOddFile(file, GetParam().kind));
    Preferences prefs;
    prefs.AttachFile(file);
    EXPECT_EQ(prefs.GetInt("Accelerate", 0), 0);
    EXPECT_FALSE(prefs.HasKey("deep"));
    prefs.SetInt("Accelerate", 1);  // written over where it can be, logged where not
    // The value is also kept in memory, so it reads back even where the file could not be written.
    EXPECT_EQ(prefs.GetInt("Accelerate", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddPreferencesFile, ::testing::ValuesIn(OddFiles()));

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
