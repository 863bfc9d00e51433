/*
 * Feeds JSON text straight to Preferences, without a file, and checks that good values are read
 * and that unusable text leaves no key behind.
 */
#include "engine/Preferences.h"

#include <gtest/gtest.h>

#include <string>

namespace com::ostrune::fennicrest {
namespace {

TEST(PreferencesText, ReadsIntegersAndTexts) {
    Preferences prefs;
    prefs.ReadText(R"({"int":{"SoundsOn":0},"text":{"GuestAccount1":"guest_7"}})", "test");
    EXPECT_EQ(prefs.GetInt("SoundsOn", 1), 0);
    EXPECT_EQ(prefs.GetString("GuestAccount1"), "guest_7");
}

TEST(PreferencesText, AnUnreadableFileLeavesTheDefaults) {
    // 1e300 and 4294967296 (2 to the 32nd) are too big for a 32-bit int. In the fifth case MusicOn
    // is good but the text section isn't, and neither is kept. The 100000 nested brackets must be
    // refused without exhausting the stack.
    const std::string cases[] = {
        R"({"int":{"SoundsOn":1e300}})",
        R"({"int":{"SoundsOn":4294967296}})",
        R"({"int":{"SoundsOn":"0"}})",
        R"({"text":{"GuestAccount1":5}})",
        R"({"int":{"MusicOn":0},"text":[1]})",
        "[1,2]",
        "{\"int\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
        "{\"int\":",
    };
    for (const auto& text : cases) {
        Preferences prefs;
        prefs.ReadText(text, "test");
        EXPECT_FALSE(prefs.HasKey("SoundsOn")) << text.substr(0, 40);
        EXPECT_FALSE(prefs.HasKey("MusicOn")) << text.substr(0, 40);
        EXPECT_FALSE(prefs.HasKey("GuestAccount1")) << text.substr(0, 40);
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest
