/*
 * Checks the parts of WebRequest that need no server: form encoding, polling with nothing in
 * flight, and the options taken from the settings. The last test changes the process-wide data
 * folder and settings, and has to put them back.
 */
#include "services/WebRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/HostPlatform.h"
#include "services/Settings.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

// Encoding works on UTF-8 bytes, so 张 becomes the three escapes %E5%BC%A0. A space turns into %20,
// not the plus sign common in forms, and a literal plus into %2B.
TEST(WebRequestForm, KeepsFieldOrderAndEncodesEveryReservedByte) {
    EXPECT_EQ(WebRequest::EncodeForm({{"name", "张三"}, {"idCard", "1X"}, {"game", "fenni"}}),
              "name=%E5%BC%A0%E4%B8%89&idCard=1X&game=fenni");
    EXPECT_EQ(WebRequest::EncodeForm({{"b", "1"}, {"a", "2"}}), "b=1&a=2");
    EXPECT_EQ(WebRequest::EncodeForm({{"k", "a b&c=d+e%f/?#"}}),
              "k=a%20b%26c%3Dd%2Be%25f%2F%3F%23");
    EXPECT_EQ(WebRequest::EncodeForm({{"safe", "Az09-._~"}}), "safe=Az09-._~");
    EXPECT_EQ(WebRequest::EncodeForm({{"empty", ""}}), "empty=");
    EXPECT_EQ(WebRequest::EncodeForm({}), "");
}

TEST(WebRequestForm, NothingToDeliverWithoutRequests) {
    EXPECT_EQ(WebRequest::PollCompleted(), 0);
    EXPECT_EQ(WebRequest::Pending(), 0);
    EXPECT_FALSE(WebRequest::WaitForCompleted(std::chrono::milliseconds(1)));
}

TEST(WebRequestSettings, DefaultOptionsComeFromTheDataFolderOverride) {
    namespace fs = std::filesystem;
    const fs::path dir = testing::ScratchDir("webrequest");
    fs::remove_all(dir);
    HostPlatform::SetDataFolder(dir);
    std::ofstream(dir / "settings.json")
        << R"({"requestTimeLimitSeconds": 3, "requestCaFile": "/tmp/ca.pem"})";
    // The settings singleton may have been loaded before the file was written, so it must be read
    // again.
    Settings::Instance().Reload();
    const WebRequestOptions options = WebRequest::DefaultOptions();
    EXPECT_EQ(options.timeLimitSeconds, 3);
    EXPECT_EQ(options.caFile, "/tmp/ca.pem");
    EXPECT_TRUE(options.caPath.empty());

    // Later tests in the same process would otherwise run with the 3-second limit and a deleted
    // data folder.
    HostPlatform::SetDataFolder({});
    Settings::Instance().Load(Settings::DefaultsFile(), {});
    EXPECT_EQ(WebRequest::DefaultOptions().timeLimitSeconds, 15);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
