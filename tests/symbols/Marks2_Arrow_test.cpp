/*
 * Checks the arrow mark 1101, which points in one of eight directions on each turn and multiplies
 * the mark in that cell. Since the direction changes from turn to turn, the tests either work out
 * the target cell after a spin and compare coins with it, or spin until the direction they need
 * comes up. Pictures and saving are checked through the same direction index, which selects both
 * the offset and the icon.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GameSlot.h"
#include "data/GameAssets.h"
#include "support/BoardFixture.h"
#include "symbols/S1101.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// It has a product of 0, so it adds nothing to the coins.
constexpr int kInertItem = 3002;

class Marks2Arrow : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1101, "s1101", 2, Json{{"mult", 3.0}})
            .Symbol(kInertItem, "s1", 0, nullptr, 2);
    }

    void BeginWithSprites(const SpinScenario::Setup& setup) {
        Begin(setup);
        GameAssets::Instance().Load();  // the arrow pictures of the test tables
    }

    // The arrow must be the first mark of the setup. The cast gives null for any other class, and
    // Target uses the result unchecked.
    std::shared_ptr<S1101> Arrow() { return std::dynamic_pointer_cast<S1101>(Mark(0)); }

    // The cell the arrow points at in this spin.
    std::pair<int, int> Target() {
        // An arrow at (2, 1) with the direction (1, -1) points at (3, 0). The result can lie off
        // the board, which OnBoard tells apart.
        auto a = Arrow();
        return {a->x + a->Current().dir.first, a->y + a->Current().dir.second};
    }

    static bool OnBoard(std::pair<int, int> cell) {
        return cell.first >= 0 && cell.first < GameSlot::Width && cell.second >= 0 &&
               cell.second < GameSlot::Height;
    }

    // Spins until the arrow's direction satisfies `want`; false if it never did.
    template <class Pred>
    bool SpinUntil(Pred want, int maxSpins = 64) {
        // If the eight directions are equally likely, 64 spins miss a given one with a chance of
        // (7/8)^64, about 0.02 %.
        for (int i = 0; i < maxSpins; ++i) {
            Spin();
            if (want()) return true;
        }
        return false;
    }
};

TEST_F(Marks2Arrow, S1101BuildsItsEightDirectionsInOrderWithTheirIcons) {
    BeginWithSprites(Board({{2, 1, 1101}}));
    // The order matters because _dirIndex is a position in this list: index 5 is (-1, 0) with the
    // icon 1101_6. The icon number is one above the index, and the first icon has none.
    const std::vector<std::pair<int, int>> offsets = {{1, 1},   {1, 0},  {1, -1}, {0, -1},
                                                      {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
    const std::vector<std::string> icons = {"1101",   "1101_2", "1101_3", "1101_4",
                                            "1101_5", "1101_6", "1101_7", "1101_8"};
    const auto& dirs = Arrow()->directions;
    // Stops here on a wrong size, since the loop would otherwise read past the eight expected
    // entries.
    ASSERT_EQ(dirs.size(), 8u);
    for (size_t i = 0; i < dirs.size(); ++i) {
        EXPECT_EQ(dirs[i].dir, offsets[i]) << i;
        EXPECT_EQ(dirs[i].icon, icons[i]) << i;
    }
}

TEST_F(Marks2Arrow, S1101MultipliesOnlyTheMarkItPointsAt) {
    std::vector<SpinScenario::MarkAt> marks = {{2, 1, 1101}};
    // Surrounds the arrow with 1004 on all eight sides, so whichever way it points there is a mark
    // to multiply and seven that must stay at 1.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) marks.push_back({2 + dx, 1 + dy, 1004});
    BeginWithSprites(Board(marks));
    std::set<int> seen;
    for (int spin = 0; spin < 12; ++spin) {
        Spin();
        seen.insert(Arrow()->_dirIndex);
        EXPECT_EQ(CoinsOf(Mark(0)), 2);
        const auto target = Target();
        for (size_t i = 1; i < marks.size(); ++i) {
            bool pointed = marks[i].x == target.first && marks[i].y == target.second;
            // The product of 1 times the mult of 3 gives 3 for the target.
            EXPECT_EQ(CoinsOf(Mark(i)), pointed ? 3 : 1) << "spin " << spin << " mark " << i;
        }
    }
    EXPECT_GE(seen.size(), 3u);  // the direction is drawn anew every turn
}

TEST_F(Marks2Arrow, S1101PointingOffTheBoardMultipliesNothingButStillProduces) {
    // From the corner only three directions stay on the board and five leave it, so the wanted
    // case comes up soon.
    BeginWithSprites(Board({{0, 0, 1101}, {1, 0, 1004}, {0, 1, 1004}, {1, 1, 1004}}));
    ASSERT_TRUE(SpinUntil([&] { return !OnBoard(Target()); }));
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
    // The arrow's own 2 and three unmultiplied marks at 1 make 5.
    EXPECT_EQ(SpinMoney(), 2 + 3 * 1);
}

TEST_F(Marks2Arrow, S1101AtTheCornerCellMultipliesTheMarkThereNotAnItem) {
    SpinScenario::Setup setup = Board({{1, 1, 1101}, {0, 0, 1004}});
    setup.items = {kInertItem};  // listed first, with no cell of its own
    BeginWithSprites(setup);
    // From (1, 1) only the direction (-1, -1), index 4, points at (0, 0).
    ASSERT_TRUE(SpinUntil([&] { return Target() == std::make_pair(0, 0); }));
    EXPECT_EQ(CoinsOf(Mark(1)), 3);
}

TEST_F(Marks2Arrow, S1101DrawsThePictureOfItsCurrentDirection) {
    BeginWithSprites(Board({{2, 1, 1101}}));
    CellImage img;
    CellLabel tl, tr, bl;
    Arrow()->HandleOnBind(img, tl, tr, bl);
    EXPECT_EQ(img.sprite, "1101");  // before its first turn it points the first way
    ASSERT_TRUE(SpinUntil([&] { return Arrow()->_dirIndex == 5; }));
    Arrow()->HandleOnBind(img, tl, tr, bl);
    EXPECT_EQ(img.sprite, "1101_6");
}

TEST_F(Marks2Arrow, S1101KeepsItsDirectionThroughSaveAndRestore) {
    BeginWithSprites(Board({{2, 1, 1101}}));
    // Index 6 is not the starting value 0, so a direction lost in the save would show.
    ASSERT_TRUE(SpinUntil([&] { return Arrow()->_dirIndex == 6; }));
    auto restored = std::dynamic_pointer_cast<S1101>(SaveAndRestore(Mark(0)));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->_dirIndex, 6);
    EXPECT_EQ(restored->Current().icon, "1101_7");
    // Still eight, so restoring does not append a second set of directions to the first.
    EXPECT_EQ(restored->directions.size(), 8u);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
