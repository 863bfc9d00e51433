/*
 * Presses the buttons of the debug panel over a running game and checks what they do to the money,
 * the tokens, the task, the board, the archive and the preferences. Every test begins with the
 * panel already shown. Text takes the player's road: a tap gives a field the focus, the TextFocus
 * singleton types into it, and the pressed button then acts on what the field holds. Results are
 * read from the session and from labels on the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameSlot.h"
#include "engine/Preferences.h"
#include "engine/TextFocus.h"
#include "save/ArchiveManager.h"
#include "ui/PanelDebug.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class PanelDebugTest : public PopupFixture {
  protected:
    // The rows go in here because SetUp calls Begin, which needs them in place.
    PanelDebugTest() {
        // Every level needs a task to load.
        tables.Level(2, "").Level(3, "").Task(201, 2, 1, 3, 10).Task(301, 3, 1, 3, 10);
    }
    void SetUp() override {
        Begin(OneMark(101, 1, 2), false);
        panel = Build<PanelDebug>("PanelDebug");
        panel->Show();
    }
    void TearDown() override {
        panel.reset();
        PopupFixture::TearDown();
    }
    // As the developer types: a tap on the field, everything in it selected and typed over.
    void Type(UiNode& field, const std::string& text) {
        Tap(field);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(TextFocus::Instance().Focused(), &field) << "a tap focuses the field";
        TextFocus::Instance().Key(EditKey::SelectAll, false);
        TextFocus::Instance().Type(text);
        // Typing nothing replaces nothing, so an empty text needs Delete to clear the selection.
        if (text.empty()) TextFocus::Instance().Key(EditKey::Delete, false);
        ASSERT_EQ(field.TextInput->Text(), text);
    }
    int Count(int dataId) {
        int n = 0;
        for (const auto& s : Slot().Symbols)
            if (s->DataID == dataId) ++n;
        return n;
    }
    std::unique_ptr<PanelDebug> panel;
};

TEST_F(PanelDebugTest, StartsHiddenAndTheCloseButtonHidesIt) {
    // SetUp has already shown the first panel, so the hidden start can only be seen on a second
    // one.
    auto other = Build<PanelDebug>("PanelDebug");
    EXPECT_FALSE(other->Root().Active());
    EXPECT_EQ(PanelDebug::Instance, other.get());
    other.reset();
    ASSERT_TRUE(Press("PanelDebug/frame/close"));
    EXPECT_FALSE(panel->Root().Active());
}

TEST_F(PanelDebugTest, CoinActionsAddOrSubtractOnlyIntegerInput) {
    struct Case {
        const char* input;
        const char* button;
        double money;
    };
    const Case cases[] = {
        {"25", "PanelDebug/frame/addCoin", 125},  {"-5", "PanelDebug/frame/addCoin", 95},
        {"30", "PanelDebug/frame/subCoin", 70},   {"abc", "PanelDebug/frame/addCoin", 100},
        {"", "PanelDebug/frame/subCoin", 100},    {"1.5", "PanelDebug/frame/addCoin", 100},
        {" 7 ", "PanelDebug/frame/addCoin", 107},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Each row starts from 100: adding 25 gives 125, adding -5 gives 95, and refused input
        // such as 1.5 leaves 100.
        Controller().Money = 100;
        Type(panel->CoinInput(), c.input);
        ASSERT_TRUE(Press(c.button));
        EXPECT_DOUBLE_EQ(Controller().Money, c.money);
    }
    // 107 is what the last row leaves behind, so a row added after it changes this figure.
    EXPECT_EQ(Text("PanelCoin/top/money/amount"), PanelCoin::MoneyText(107)) << "refreshed";
}

TEST_F(PanelDebugTest, AddSymbolParsesTheIdAndPutsANewInstanceOnTheBoard) {
    int before = Count(1002);
    Type(panel->SymbolInput(), "x1002");
    ASSERT_TRUE(Press("PanelDebug/frame/addSymbol"));
    EXPECT_EQ(Count(1002), before);
    Type(panel->SymbolInput(), "1002");
    ASSERT_TRUE(Press("PanelDebug/frame/addSymbol"));
    EXPECT_EQ(Count(1002), before + 1);
}

TEST_F(PanelDebugTest, TokensJumpUnlockAndPreferences) {
    ASSERT_TRUE(Press("PanelDebug/frame/token"));
    EXPECT_EQ(Controller().TokenRemove, 2);
    EXPECT_EQ(Controller().TokenReroll, 3);
    EXPECT_EQ(Text("PanelSlotMachine/status/reroll/count"), "3") << "the board is redrawn";

    ASSERT_TRUE(Press("PanelDebug/frame/jump"));
    EXPECT_EQ(Controller().TaskId, 102);
    EXPECT_EQ(Controller().Turn, 2);

    // With level 1 alone at the start, 2 and 3 can only come from the button.
    ArchiveManager::Archive().unlockLevels = {1};
    ASSERT_TRUE(Press("PanelDebug/frame/unlock"));
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2, 3}));

    Preferences::Instance().SetInt("Tutorial", 3);
    ASSERT_TRUE(Press("PanelDebug/frame/clearPref"));
    EXPECT_FALSE(Preferences::Instance().HasKey("Tutorial"));

    // The field is filled first, so that finding it empty proves the button wrote to it.
    Type(panel->Sha1Input(), "old");
    ASSERT_TRUE(Press("PanelDebug/frame/sha1Button"));
    EXPECT_EQ(panel->Sha1Input().TextInput->Text(), "") << "the stand-in knows no fingerprint";
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
