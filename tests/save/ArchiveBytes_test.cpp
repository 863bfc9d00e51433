// The archive's text of a run in play, byte for byte: every record of the controller, deck,
// slot, dealer and symbols as this version writes it, and the same bytes after a load.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Dealer.h"
#include "core/SpinScenario.h"
#include "data/GameTables.h"
#include "engine/Random.h"
#include "save/ArchiveManager.h"
#include "support/FullBoardTables.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Sets up the global archive, tables and random generator afresh for each test, so that the same
// three spins give the same text whichever test runs first.
class ArchiveBytes : public ::testing::Test {
  protected:
    // The archive is shut down before it is initialised because it is shared by the whole process
    // and an earlier test may have left it in use. The fixed seed matters as much as the tables:
    // it settles where symbols land, and with that the order and numbers in the expected text.
    void SetUp() override {
        LoadFullBoardTables();
        ArchiveManager::Shutdown();
        ArchiveManager::Initialize(std::nullopt);
        EngineRandom::Instance().Seed(1);
    }
    void TearDown() override {
        // The scenario goes first, while the archive and the tables it was played with are still
        // in place.
        scenario.reset();
        ArchiveManager::Shutdown();
        GameTables::Instance().Clear();
    }

    // Three spins into a run on a full board, with a queued offer and booked symbols.
    std::string MidRunText() {
        // Built here rather than with the fixture, so it starts after SetUp has loaded the tables.
        // It is a member and not a local, so the run is still alive when a test saves a second
        // time.
        scenario.emplace();
        scenario->Begin(FullBoard());
        for (int i = 0; i < 3; ++i) scenario->RunSpin();
        auto& controller = scenario->Session().Controller;
        // Values set by hand give fields a distinct, non-default number. They come out as
        // "turnMoney":2.5, "remove":2 and "reroll":3, so two swapped fields would show.
        controller.TurnMoney = 2.5;
        controller.TokenRemove = 2;
        controller.TokenReroll = 3;
        DealRequest offer;
        offer.symbolType = SymbolType::Item;
        offer.optionCount = 3;
        offer.includes = std::vector<int>{1001, 1003};
        // Two weights are given for four rarities: the text shows 1.0 and 0.5 for the first two
        // and 0.0 for the rest. The excludes are left unset and are written as null, not as an
        // empty list.
        offer.optionWeights = std::vector<RarityWeights>{WeightScale::Parse({1, 0.5})};
        offer.options = std::vector<int>{1001};
        Dealer::Instance().Enqueue(offer);
        auto& ar = ArchiveManager::Archive();
        ar.playing = true;
        ar.bookedSymbols.push_back({1001, true});
        ar.bookedSymbols.push_back({1003, false});
        // The trace is a record of its own beside the controller's: it is written with turn 3,
        // while the "game" part keeps the controller's turn 0, and its token counts stay 0
        // although the controller's are 2 and 3.
        ar.levelTraceInfo.taskId = 101;
        ar.levelTraceInfo.turn = 3;
        ar.levelTraceInfo.coin = 7.25;
        ar.levelTraceInfo.nMark = 20;
        return ArchiveManager::SaveToText();
    }

    std::optional<SpinScenario> scenario;
};

// The first three bytes are the UTF-8 byte order mark. They stand in an ordinary literal because a
// raw string would keep the escapes as plain characters. The compiler joins the adjacent pieces,
// so where the lines break adds nothing to the text. Key order, repeated keys and number style
// count as much as values: money is 112.0 with its point, while counts have none. The slot's
// "symbol" list fills all 20 cells, x 0 to 4 and y 0 to 3, and its highest "iid", 63, equals the
// deck's "alloc".
const char* kMidRunText =
    "\xEF\xBB\xBF"
    R"({"ver":10,"unlock":[1],"book":[{"id":1001,"visit":true},{"id":1003,"visit":false}],)"
    R"("level":1,"playing":true,"levelTrace":{"taskId":101,"turn":3,"levelTime":0,"endless":0,)"
    R"("coin":7.25,"tokenRemove":0,"tokenReroll":0,"nMark":20},"game":{"money":112.0,"turnMoney":2.5,)"
    R"("remove":2,"reroll":3,"revival":1,"task":101,"turn":0,"step":0,"gameDeck":{"alloc":63,)"
    R"("prototype":[{"id":1,"id":1,"type":1,"rare":1,"count":-43,"product":0,"config":null},)"
    R"({"id":1001,"id":1001,"type":1,"rare":1,"count":-2,"product":2,"config":null},{"id":1003,)"
    R"("id":1003,"type":1,"rare":1,"count":-6,"product":1,"config":{"deck":10,"add":3}}]},)"
    R"("gameSlot":{"symbol":[{"iid":2,"did":1003,"map":{"active":true,"x":0,"y":0,"isClone":false}},)"
    R"({"iid":6,"did":1003,"map":{"active":true,"x":4,"y":0,"isClone":false}},{"iid":10,)"
    R"("did":1003,"map":{"active":true,"x":3,"y":1,"isClone":false}},{"iid":14,"did":1003,)"
    R"("map":{"active":true,"x":2,"y":2,"isClone":false}},{"iid":18,"did":1003,"map":{"active":true,)"
    R"("x":1,"y":3,"isClone":false}},{"iid":21,"did":1001,"map":{"active":true,"x":4,"y":3,)"
    R"("isClone":false}},{"iid":50,"did":1,"map":{"active":true,"x":3,"y":3,"isClone":false}},)"
    R"({"iid":51,"did":1,"map":{"active":true,"x":0,"y":3,"isClone":false}},{"iid":52,"did":1,)"
    R"("map":{"active":true,"x":0,"y":2,"isClone":false}},{"iid":53,"did":1,"map":{"active":true,)"
    R"("x":1,"y":1,"isClone":false}},{"iid":54,"did":1,"map":{"active":true,"x":4,"y":2,)"
    R"("isClone":false}},{"iid":55,"did":1,"map":{"active":true,"x":1,"y":0,"isClone":false}},)"
    R"({"iid":56,"did":1,"map":{"active":true,"x":0,"y":1,"isClone":false}},{"iid":57,"did":1,)"
    R"("map":{"active":true,"x":3,"y":0,"isClone":false}},{"iid":58,"did":1,"map":{"active":true,)"
    R"("x":3,"y":2,"isClone":false}},{"iid":59,"did":1,"map":{"active":true,"x":2,"y":1,)"
    R"("isClone":false}},{"iid":60,"did":1,"map":{"active":true,"x":2,"y":3,"isClone":false}},)"
    R"({"iid":61,"did":1,"map":{"active":true,"x":2,"y":0,"isClone":false}},{"iid":62,"did":1,)"
    R"("map":{"active":true,"x":1,"y":2,"isClone":false}},{"iid":63,"did":1,"map":{"active":true,)"
    R"("x":4,"y":1,"isClone":false}}],"consume":[{"iid":3,"did":1001,"map":{"active":true,)"
    R"("x":1,"y":0,"isClone":false}},{"iid":7,"did":1001,"map":{"active":true,"x":0,"y":1,)"
    R"("isClone":false}},{"iid":8,"did":1001,"map":{"active":true,"x":1,"y":1,"isClone":false}},)"
    R"({"iid":5,"did":1001,"map":{"active":true,"x":3,"y":0,"isClone":false}},{"iid":11,)"
    R"("did":1001,"map":{"active":true,"x":4,"y":1,"isClone":false}},{"iid":4,"did":1001,)"
    R"("map":{"active":true,"x":2,"y":0,"isClone":false}},{"iid":9,"did":1001,"map":{"active":true,)"
    R"("x":2,"y":1,"isClone":false}},{"iid":15,"did":1001,"map":{"active":true,"x":3,"y":2,)"
    R"("isClone":false}},{"iid":16,"did":1001,"map":{"active":true,"x":4,"y":2,"isClone":false}},)"
    R"({"iid":13,"did":1001,"map":{"active":true,"x":1,"y":2,"isClone":false}},{"iid":19,)"
    R"("did":1001,"map":{"active":true,"x":2,"y":3,"isClone":false}},{"iid":20,"did":1001,)"
    R"("map":{"active":true,"x":3,"y":3,"isClone":false}},{"iid":12,"did":1001,"map":{"active":true,)"
    R"("x":0,"y":2,"isClone":false}},{"iid":17,"did":1001,"map":{"active":true,"x":0,"y":3,)"
    R"("isClone":false}}],"removed":[],"replace":[]},"dealer":{"cfg":{"gameWeights":[[{"rarity":1,)"
    R"("scale":1.0},{"rarity":2,"scale":1.0},{"rarity":3,"scale":1.0},{"rarity":4,"scale":1.0}],)"
    R"([{"rarity":1,"scale":1.0},{"rarity":2,"scale":1.0},{"rarity":3,"scale":1.0},{"rarity":4,)"
    R"("scale":1.0}],[{"rarity":1,"scale":1.0},{"rarity":2,"scale":1.0},{"rarity":3,"scale":1.0},)"
    R"({"rarity":4,"scale":1.0}]],"gameChance":0,"insureOneMarkRarity":null,"pass":false,)"
    R"("forced":false,"turnWeights":[[{"rarity":1,"scale":1.0},{"rarity":2,"scale":1.0},)"
    R"({"rarity":3,"scale":1.0},{"rarity":4,"scale":1.0}],[{"rarity":1,"scale":1.0},{"rarity":2,)"
    R"("scale":1.0},{"rarity":3,"scale":1.0},{"rarity":4,"scale":1.0}],[{"rarity":1,"scale":1.0},)"
    R"({"rarity":2,"scale":1.0},{"rarity":3,"scale":1.0},{"rarity":4,"scale":1.0}]],"turnChance":0,)"
    R"("optionCount":0},"req":[{"symbolType":2,"forced":false,"optionCount":3,"includes":[1001,)"
    R"(1003],"excludes":null,"optionWeights":[[{"rarity":1,"scale":1.0},{"rarity":2,"scale":0.5},)"
    R"({"rarity":3,"scale":0.0},{"rarity":4,"scale":0.0}]],"options":[1001],"result":0}]}}})";

TEST_F(ArchiveBytes, ARunInPlayIsWrittenAsThisVersionAlwaysHas) {
    // The left side is a std::string, so this compares contents, not pointers. A change in the
    // writer, in the random draws or in the rules of a spin can each make it fail.
    EXPECT_EQ(MidRunText(), kMidRunText);
}

TEST_F(ArchiveBytes, ALoadedRunIsWrittenBackToTheSameBytes) {
    const std::string text = MidRunText();
    // A failed load or a dropped run must stop the test here, since the comparison after it would
    // say nothing about reading the text back.
    ASSERT_EQ(ArchiveManager::LoadFromText(text), ArchiveManager::LoadOutcome::Loaded);
    // Compared with the text just saved and not with the constant, so a deliberate change of
    // format breaks only the test above, while a field that is written but not read back breaks
    // this one.
    EXPECT_EQ(ArchiveManager::SaveToText(), text);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
