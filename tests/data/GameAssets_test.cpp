/*
 * Checks that sprites built from the small test tables can be looked up by number or by name in
 * the process-wide asset store. The store outlives a single test, so the fixture clears and
 * refills it before each one and clears it again afterwards.
 */
#include "data/GameAssets.h"

#include <gtest/gtest.h>

#include "data/GameTables.h"
#include "data/SmallTables.h"

namespace com::ostrune::fennicrest {
namespace {

class GameAssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameTables tables;
        tables.LoadFromStrings(testing::SmallTables());
        GameAssets::Instance().Clear();
        GameAssets::Instance().Load(tables);
    }
    void TearDown() override { GameAssets::Instance().Clear(); }
};

TEST_F(GameAssetsTest, SymbolSpriteByIdOrName) {
    const auto* byId = GameAssets::SymbolSprite(1001);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId, GameAssets::SymbolSprite("1001"));
    EXPECT_EQ(byId->name, "1001");
    EXPECT_EQ(GameAssets::SymbolSprite(4242), nullptr);
    // Names are compared as text: "01001" is a different key from "1001", although both read as
    // the same number.
    EXPECT_EQ(GameAssets::SymbolSprite("01001"), nullptr);
}

TEST_F(GameAssetsTest, SheetHoldsRarityBadgesAndArrowDirections) {
    EXPECT_NE(GameAssets::SymbolSprite("r1"), nullptr);
    EXPECT_NE(GameAssets::SymbolSprite("r2"), nullptr);
    for (int suffix = 2; suffix <= 8; ++suffix) {
        EXPECT_NE(GameAssets::SymbolSprite("1101_" + std::to_string(suffix)), nullptr) << suffix;
    }
    EXPECT_EQ(GameAssets::SymbolSprite("1101_9"), nullptr);
    EXPECT_EQ(GameAssets::SymbolSprite("1001_2"), nullptr);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
