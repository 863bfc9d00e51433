// Descriptions show symbol pictures inline, on the light paper of the popups and offer cards.
// A picture drawn for the dark board alone (the empty cell was a faint white ring) vanishes
// there, and the text then reads "at least 6 [nothing] on the board".
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/SymbolTable.h"
#include "engine/Assets.h"
#include "engine/ui/Contrast.h"

namespace com::ostrune::fennicrest {
namespace {

constexpr Color Paper{253 / 255.0f, 239 / 255.0f, 216 / 255.0f, 1};  // the popups' cream face
constexpr int EmptyMark = 1;
// Colourful art, not text: some part of it must stand out clearly (the old empty cell reached
// 1.04, the gold frame of a legendary essence 2.9).
constexpr double GraphicContrast = 2.5;

std::set<int> IdsShownInline(const GameTables& tables) {
    std::set<int> ids;
    const std::string sprite = "<sprite name=\"";
    for (const auto& row : tables.GetTable<SymbolTable>()->Table) {
        const std::string text = Extensions::DecodeSymbolString(row.desc, tables);
        for (size_t at = text.find(sprite); at != std::string::npos; at = text.find(sprite, at + 1))
            ids.insert(std::atoi(text.c_str() + at + sprite.size()));
    }
    return ids;
}

// The strongest contrast any pixel of the frame, laid on the paper, makes with the paper.
double StrongestContrastOnPaper(SDL_Surface& sheet, const nlohmann::json& frame) {
    const int x0 = frame["x"], y0 = frame["y"], w = frame["w"], h = frame["h"];
    double best = 1;
    for (int y = y0; y < y0 + h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(sheet.pixels) + y * sheet.pitch);
        for (int x = x0; x < x0 + w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], sheet.format, &r, &g, &b, &a);
            const float alpha = a / 255.0f;
            const Color shown{r / 255.0f * alpha + Paper.r * (1 - alpha),
                              g / 255.0f * alpha + Paper.g * (1 - alpha),
                              b / 255.0f * alpha + Paper.b * (1 - alpha), 1};
            best = std::max(best, ContrastRatio(shown, Paper));
        }
    }
    return best;
}

TEST(InlinePictures, EveryPictureADescriptionShowsStandsOutFromThePaper) {
    GameTables tables;
    tables.LoadFromDirectory(GameTables::DefaultTablesDir());
    const std::set<int> ids = IdsShownInline(tables);
    ASSERT_TRUE(ids.count(EmptyMark)) << "the tables no longer show the empty mark inline";

    const auto base = AssetsDir() / "Symbol" / "Symbol Atlas";
    std::ifstream in(base.string() + ".json");
    ASSERT_TRUE(in) << base;
    const auto frames = nlohmann::json::parse(in)["frames"];
    SDL_Surface* loaded = IMG_Load((base.string() + ".png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(sheet, nullptr);
    SDL_LockSurface(sheet);
    for (int id : ids) {
        const auto frame = frames.find(std::to_string(id));
        if (frame == frames.end()) {
            ADD_FAILURE() << "no picture for symbol " << id;
            continue;
        }
        EXPECT_GE(StrongestContrastOnPaper(*sheet, *frame), GraphicContrast) << "symbol " << id;
    }
    SDL_UnlockSurface(sheet);
    SDL_FreeSurface(sheet);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
