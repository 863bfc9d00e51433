#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Preferences.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
  protected:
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
    Preferences again;
    again.AttachFile(file);
    EXPECT_EQ(again.GetInt("Accelerate", 0), 1) << "the next change replaces the damaged file";
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
