/*
 * Checks which platform object answers for the engine and where its data folder lies. An installed
 * platform answers until null is installed; after that a default takes over, which must agree with
 * SdlPlatform. A folder given to SetDataFolder goes before the platform's own until it is cleared.
 * Both settings are process-wide, so the fixture puts them back.
 */
#include "engine/HostPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/SdlPlatform.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

namespace fs = std::filesystem;

// Only the version text differs from the headless platform, so the answer "stub" shows that this
// object was asked.
class StubPlatform : public HeadlessPlatform {
  public:
    std::string VersionText() override { return "stub"; }
};

class HostPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostPlatform::Install(nullptr);
        _dir = testing::ScratchDir("platform");
        fs::remove_all(_dir);
    }
    void TearDown() override {
        HostPlatform::Install(nullptr);
        HostPlatform::SetDataFolder({});
        fs::remove_all(_dir);
    }
    fs::path _dir;
};

TEST_F(HostPlatformTest, WithoutAWindowTheDataFolderIsTheWindowsOwn) {
    // The simulator and the tests find the archive the window keeps (in a page: the folder the
    // page's storage mounts is SDL's there).
    HostPlatform& build = HostPlatform::Current();
    EXPECT_EQ(build.DefaultDataFolder(), SdlPlatform::Instance().DefaultDataFolder());
    EXPECT_EQ(build.VersionText(), SdlPlatform::Instance().VersionText());
    EXPECT_EQ(build.IsTablet(), SdlPlatform::Instance().IsTablet());
}

TEST_F(HostPlatformTest, TheOptionsFolderWinsUntilCleared) {
    HostPlatform::SetDataFolder(_dir / "data");
    EXPECT_EQ(HostPlatform::DataFolder(), _dir / "data");
    // SetUp removed _dir, so the folder and its parent exist here only because setting or asking
    // for it created them.
    EXPECT_TRUE(fs::is_directory(_dir / "data"));
    HostPlatform::SetDataFolder({});
    EXPECT_EQ(HostPlatform::DataFolder(), HostPlatform::Current().DefaultDataFolder());
}

TEST_F(HostPlatformTest, AnInstalledPlatformAnswersUntilRemoved) {
    StubPlatform stub;
    HostPlatform::Install(&stub);
    EXPECT_EQ(HostPlatform::Current().VersionText(), "stub");
    // Install was given the address of a local object, so it has to be taken out before stub goes
    // out of scope.
    HostPlatform::Install(nullptr);
    EXPECT_EQ(HostPlatform::Current().VersionText(), "1.0.0");
}

}  // namespace
}  // namespace com::ostrune::fennicrest
