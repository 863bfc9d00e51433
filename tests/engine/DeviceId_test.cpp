/*
 * Checks that a device identifier is created once per folder, kept in a file there and replaced
 * when that file is unusable. Most tests call DeviceId directly on scratch folders; the last goes
 * through HostPlatform, whose data folder is shared state that outlives a test.
 */
#include "engine/DeviceId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/HostPlatform.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

namespace fs = std::filesystem;

class DeviceIdFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = testing::ScratchDir("device");
        // An identifier left by an earlier run would be read back instead of made.
        fs::remove_all(_dir);
    }
    void TearDown() override {
        HostPlatform::SetDataFolder({});
        fs::remove_all(_dir);
    }
    fs::path _dir;
};

TEST_F(DeviceIdFolder, MadeOnceThenReadBackAfterARestart) {
    // Nothing has created "a" yet, so LoadOrCreate must make the folder too.
    const std::string first = DeviceId::LoadOrCreate(_dir / "a");
    EXPECT_TRUE(DeviceId::IsWellFormed(first)) << first;
    EXPECT_TRUE(fs::exists(_dir / "a" / DeviceId::FileName));
    // A new process reads the file, not a cache.
    EXPECT_EQ(DeviceId::LoadOrCreate(_dir / "a"), first);
}

TEST_F(DeviceIdFolder, EachFolderGetsItsOwnRandomIdentifier) {
    EXPECT_NE(DeviceId::LoadOrCreate(_dir / "a"), DeviceId::LoadOrCreate(_dir / "b"));
}

TEST_F(DeviceIdFolder, DamagedFileIsReplaced) {
    fs::create_directories(_dir);
    // The temporary stream closes at the end of this statement, so the text is written before the
    // load.
    std::ofstream(_dir / DeviceId::FileName) << "not-an-id";
    const std::string id = DeviceId::LoadOrCreate(_dir);
    EXPECT_TRUE(DeviceId::IsWellFormed(id));
    EXPECT_EQ(DeviceId::LoadOrCreate(_dir), id);
}

TEST_F(DeviceIdFolder, AFileThatIsNoPlainFileGivesAFreshIdentifier) {
    for (const auto& c : testing::OddFiles()) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's odd file, which would otherwise still occupy the name.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        ASSERT_TRUE(testing::MakeOddFile(_dir / DeviceId::FileName, c.kind));
        EXPECT_TRUE(DeviceId::IsWellFormed(DeviceId::LoadOrCreate(_dir)));
    }
}

TEST_F(DeviceIdFolder, AppIdentifierIsStableAndFollowsTheDataFolder) {
    HostPlatform::SetDataFolder(_dir / "a");
    const std::string a = HostPlatform::DeviceIdentifier();
    EXPECT_EQ(HostPlatform::DeviceIdentifier(), a);
    EXPECT_EQ(a, DeviceId::LoadOrCreate(_dir / "a"));
    HostPlatform::SetDataFolder(_dir / "b");
    EXPECT_NE(HostPlatform::DeviceIdentifier(), a);
    // Going back must give the first identifier again, not a third one.
    HostPlatform::SetDataFolder(_dir / "a");
    EXPECT_EQ(HostPlatform::DeviceIdentifier(), a);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
