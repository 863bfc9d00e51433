#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/App.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/Utf8.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Layouts place a label from the measured advances; a bold label must measure as wide as it
// is drawn, or a centred title sits left of its middle.
TEST(SdlFonts, ABoldLineMeasuresAsWideAsItIsDrawn) {
    int face = 0;
    const auto path = App::ResolveFontPath({}, &face);
    if (path.empty()) GTEST_SKIP() << "no CJK font on this machine";
    ASSERT_EQ(TTF_Init(), 0);
    {
        SdlFonts fonts;
        ASSERT_TRUE(fonts.Open(path, face));
        const std::string title = "金币不足，任务失败";
        for (bool bold : {false, true}) {
            float measured = 0;
            for (char32_t c : DecodeUtf8(title)) measured += fonts.Advance(c, 44, bold);
            int drawn = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(fonts.Get(44, bold), title.c_str(), &drawn, &h), 0);
            // A drawn bold line is one overhang (a few pixels) wider than its advances.
            EXPECT_NEAR(measured, static_cast<float>(drawn), 6.0f) << "bold " << bold;
        }
    }
    TTF_Quit();
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
