#include <gtest/gtest.h>

#include "engine/WindowFit.h"

namespace com::ostrune::fennicrest::testing {
namespace {

TEST(WindowFit, AWindowNeverOpensLargerThanTheUsableAreaAndKeepsItsShape) {
    struct Case {
        WindowSize asked, area, opened;
    };
    const Case cases[] = {
        {{720, 1280}, {1920, 1040}, {585, 1040}},   // a tall phone shape on a landscape desktop
        {{1080, 1920}, {2560, 1400}, {787, 1400}},  // taller than the screen
        {{540, 960}, {1920, 1040}, {540, 960}},     // fits: as asked
        {{1280, 720}, {1280, 720}, {1280, 720}},    // exactly the area
        {{4000, 1000}, {2000, 1400}, {2000, 500}},  // too wide
        {{720, 1280}, {0, 0}, {720, 1280}},         // no display known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.asked.w << "x" << c.asked.h << " in " << c.area.w << "x" << c.area.h);
        const WindowSize got = FitWindowToArea(c.asked, c.area);
        EXPECT_EQ(got.w, c.opened.w);
        EXPECT_EQ(got.h, c.opened.h);
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
