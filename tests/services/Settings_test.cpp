/*
 * Checks how the settings are layered from two JSON files, the bundled defaults and an override on
 * top. The fixture gives each test an empty scratch folder; the test writes settings.json there,
 * or leaves it out, calls Load with the defaults path first and the override path second, and
 * reads the result through the getters. The cases cover merging by key, values of the wrong kind
 * or out of range, and files that cannot be used at all. The expected URL and lengths come from
 * the bundled file, so editing that file can break tests here.
 */
#include "services/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Assets.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

namespace fs = std::filesystem;

class SettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = testing::ScratchDir("settings");
        // A run that was killed may have left files behind, and a stale settings.json would change
        // the result of a test that expects none.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    // remove_all deletes a symbolic link itself and does not follow it, which matters for the case
    // that links to /dev/zero.
    void TearDown() override { fs::remove_all(_dir); }

    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the path is handed out. Opening it truncates the file, which lets one test write several
    // overrides in turn.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(_dir / name) << text;
        return _dir / name;
    }
    // The bundled defaults under a user's override.
    Settings WithOverride(const std::string& text) {
        Settings settings;
        settings.Load(Settings::DefaultsFile(), Write("settings.json", text));
        return settings;
    }

    fs::path _dir;
};

TEST_F(SettingsFiles, BundledDefaultsHoldEveryServiceSetting) {
    Settings settings;
    // Nothing creates absent.json, so the values below come from the defaults alone.
    settings.Load(Settings::DefaultsFile(), _dir / "absent.json");
    EXPECT_EQ(settings.VerificationUrl(), "http://127.0.0.1:9280/verification");
    EXPECT_EQ(settings.RequestTimeLimitSeconds(), 15);
    const std::string game = settings.VerificationGame();
    ASSERT_EQ(game.size(), 5u);
    for (char c : game) EXPECT_TRUE(c >= 'a' && c <= 'z') << game;
    EXPECT_EQ(settings.TapTapClientId().size(), 18u);
    EXPECT_EQ(settings.TapTapClientToken().size(), 40u);
    EXPECT_FALSE(settings.TapTapServerUrl().empty());
    EXPECT_FALSE(settings.PolicyLinks().empty());
    EXPECT_FALSE(settings.PolicyLinkUrl("privacy").empty());
    EXPECT_TRUE(settings.PolicyLinkUrl("no such link").empty());
}

TEST_F(SettingsFiles, OverrideReplacesOnlyTheKeysItNames) {
    auto settings = WithOverride(R"({"verificationUrl": "https://verify.test:9280/verification",
                                     "requestTimeLimitSeconds": 2.5,
                                     "policyLinks": {"privacy": "https://p.test"}})");
    EXPECT_EQ(settings.VerificationUrl(), "https://verify.test:9280/verification");
    EXPECT_EQ(settings.RequestTimeLimitSeconds(), 2.5);
    EXPECT_EQ(settings.PolicyLinkUrl("privacy"), "https://p.test");
    EXPECT_FALSE(settings.PolicyLinkUrl("terms").empty()) << "links merge by id";
    EXPECT_EQ(settings.VerificationGame().size(), 5u) << "untouched keys keep the default";
}

TEST_F(SettingsFiles, ValuesOfTheWrongKindKeepTheDefault) {
    auto settings = WithOverride(R"({"requestTimeLimitSeconds": "fast",
                                     "verificationGame": 7, "verificationUrl": "http://x.test"})");
    // Rejection is per key: "fast" and 7 are dropped, while the valid URL in the same object is
    // still taken.
    EXPECT_EQ(settings.RequestTimeLimitSeconds(), 15);
    EXPECT_EQ(settings.VerificationGame().size(), 5u);
    EXPECT_EQ(settings.VerificationUrl(), "http://x.test");
}

TEST_F(SettingsFiles, TimeLimitOutOfRangeFallsBackOrIsCapped) {
    // Zero and negative limits go back to 15 instead of being raised to some minimum; only a limit
    // that is too large is clamped, to MaxTimeLimitSeconds.
    EXPECT_EQ(WithOverride(R"({"requestTimeLimitSeconds": 0})").RequestTimeLimitSeconds(), 15);
    EXPECT_EQ(WithOverride(R"({"requestTimeLimitSeconds": -3})").RequestTimeLimitSeconds(), 15);
    // Turned into milliseconds of a long, 1e308 seconds would be undefined.
    EXPECT_EQ(WithOverride(R"({"requestTimeLimitSeconds": 1e308})").RequestTimeLimitSeconds(),
              Settings::MaxTimeLimitSeconds);
}

TEST_F(SettingsFiles, BadOverrideFilesAreIgnored) {
    // In order: broken syntax, two valid JSON texts whose root is not an object, an empty file,
    // and bytes that are not UTF-8.
    for (const char* bad : {"{ not json", "[1, 2]", "\"text\"", "", "\xFF\xFE"}) {
        auto settings = WithOverride(bad);
        EXPECT_EQ(settings.VerificationUrl(), "http://127.0.0.1:9280/verification") << bad;
        EXPECT_EQ(settings.RequestTimeLimitSeconds(), 15) << bad;
    }
}

TEST_F(SettingsFiles, MissingDefaultsLeaveFallbacksOnly) {
    Settings settings;
    // Here the defaults are the missing file, so the 15 below has to come from the code. The URL
    // has no such fallback and stays empty.
    settings.Load(_dir / "absent.json", Write("settings.json", R"({"verificationGame": "abcde"})"));
    EXPECT_EQ(settings.VerificationGame(), "abcde");
    EXPECT_EQ(settings.RequestTimeLimitSeconds(), 15);
    EXPECT_TRUE(settings.VerificationUrl().empty());
}

class OddSettingsFile : public SettingsFiles,
                        public ::testing::WithParamInterface<testing::OddFileCase> {};

// Each hung or crashed the start: nested 300,000 levels, the merge's copy ran off the stack.
TEST_P(OddSettingsFile, IsIgnoredAndTheDefaultsStand) {
    // The path must still be free, as mkfifo and create_symlink fail on an existing one; the
    // folder emptied in SetUp ensures that.
    ASSERT_TRUE(testing::MakeOddFile(_dir / "settings.json", GetParam().kind));
    Settings settings;
    settings.Load(Settings::DefaultsFile(), _dir / "settings.json");
    EXPECT_EQ(settings.VerificationUrl(), "http://127.0.0.1:9280/verification");
    EXPECT_EQ(settings.RequestTimeLimitSeconds(), 15);
    // "deep" is the outermost key of the nested file; its absence shows that no part of that file
    // was merged.
    EXPECT_FALSE(settings.Values().contains("deep"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFile, ::testing::ValuesIn(testing::OddFiles()));

}  // namespace
}  // namespace com::ostrune::fennicrest
