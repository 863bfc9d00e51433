/*
 * Measures how long a full-board spin takes from its saved placement to the offer, once left alone
 * and once hurried by a press, and compares the two saves that result. StoreAPlacedFullBoard plays
 * up to the placement and puts a copy of the archive aside. ResumeToOffer restores that copy,
 * launches again with a fixed seed and counts frames, so both runs start from the same state. The
 * seconds are frames times Dt, not a clock reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameSlot.h"
#include "ui/MenuFixture.h"
#include "ui/PanelChoose.h"
#include "ui/PanelSlotMachine.h"
#include "ui/PanelTutorial.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

// Keeps just the "game" part of the archive for the comparison. A file that can't be opened reads
// as empty text, which parse rejects with an exception.
nlohmann::json ReadGame(const fs::path& archive) {
    std::ifstream in(archive);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str())["game"];
}

// A full board in fast play: foxes that eat eggs, coins and cherries on all twenty cells.
class SpinPaceTest : public MenuFixture {
  protected:
    static constexpr double Dt = 1.0 / 60.0;

    void SetUp() override {
        MenuFixture::SetUp();
        Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, 1);
        Preferences::Instance().SetInt("Accelerate", 1);
    }
    // A run whose next spin fills the board, stopped right after the placement.
    void StoreAPlacedFullBoard() {
        EngineRandom::Instance().Seed(11);
        Launch();
        StartLevelOnPage(0);
        ASSERT_TRUE(WaitForSpin());
        // Twenty cells take the list four times over: four symbols each of 1003, 1001 and 1002,
        // and eight of 1004, so there is at least one symbol for each cell.
        const int ids[] = {1003, 1004, 1004, 1001, 1002};
        for (int i = 0; i < GameSlot::Width * GameSlot::Height; ++i)
            GameSlot::Instance().AddSymbol(ids[i % 5], 0, false);
        Controller().Spin();
        ASSERT_TRUE(StepUntil([&] { return Controller().Step == GameController::Placed; }));
        int filled = 0;
        for (const auto& s : GameSlot::Instance().GetMarksInSlot())
            if (s->DataID != GameSlot::EmptyID) ++filled;
        ASSERT_EQ(filled, GameSlot::Width * GameSlot::Height) << "a full board";
        placed = dir.string() + ".placed";
        fs::copy_file(dir / "archive.sav", placed, fs::copy_options::overwrite_existing);
    }
    // Resumes the stored spin and answers the real seconds until its offer waits.
    double ResumeToOffer(bool hurry) {
        fs::copy_file(placed, dir / "archive.sav", fs::copy_options::overwrite_existing);
        // The same seed before both launches, so the plain and the hurried run draw alike and
        // their saves can be compared.
        EngineRandom::Instance().Seed(12);
        Launch();
        StartContinue();
        int frames = 0;
        while (!(PanelChoose::Instance && PanelChoose::Instance->WaitingForChoice()) &&
               frames < 20 * 60) {
            // Pressed once, after three plain frames. The loop gives up after 1200 frames, which
            // is 20 seconds.
            if (hurry && frames == 3) PressSpin();
            app->Step(1, Dt);
            ++frames;
        }
        EXPECT_LT(frames, 20 * 60) << "the offer came";
        app->Step(2, Dt);
        return frames * Dt;
    }
    void StartContinue() {
        ASSERT_TRUE(Press(std::string(Menu) + "title/buttons/continue"));
        Settle();
        ASSERT_EQ(Controller().Step, GameController::Placed) << "resumed on the placement";
    }
    void PressSpin() { app->PressSpace(); }
    std::string placed;
};

TEST_F(SpinPaceTest, AFullBoardSpinInFastPlayReachesItsOfferInUnderThreeSeconds) {
    StoreAPlacedFullBoard();
    const double plain = ResumeToOffer(false);
    // Read before the second resume, which copies the placed archive over this file.
    const nlohmann::json plainGame = ReadGame(dir / "archive.sav");
    const double hurried = ResumeToOffer(true);
    const nlohmann::json hurriedGame = ReadGame(dir / "archive.sav");
    std::cout << "full-board spin, fast play, press to offer: " << plain << " s; hurried by a "
              << "press: " << hurried << " s\n";
    EXPECT_LT(plain, 3.0);
    EXPECT_LT(hurried, 0.5);
    EXPECT_EQ(plainGame, hurriedGame) << "the same result, saved the same way";
    EXPECT_DOUBLE_EQ(Scheduler::Instance().TimeScale(), 2) << "fast play again after the spin";
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
