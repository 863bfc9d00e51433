#pragma once
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/App.h"
#include "engine/sdl/SdlFonts.h"

namespace com::ostrune::fennicrest::testing {

// Opens the game's own CJK font for measuring texts; skips where the machine has none.
class GameFontFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        int face = 0;
        const auto font = App::ResolveFontPath({}, &face);
        if (font.empty()) GTEST_SKIP() << "no CJK font on this machine";
        ASSERT_EQ(TTF_Init(), 0);
        _fonts = std::make_unique<SdlFonts>();
        ASSERT_TRUE(_fonts->Open(font, face));
    }
    void TearDown() override {
        if (!_fonts) return;
        _fonts.reset();
        TTF_Quit();
    }

    std::unique_ptr<SdlFonts> _fonts;
};

}  // namespace com::ostrune::fennicrest::testing
