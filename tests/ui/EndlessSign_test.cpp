/*
 * Checks the goal line of the slot machine panel in normal and endless play. Show writes the task,
 * the trace flag and the turn directly and binds the panel again, so no spin is played. Either a
 * repeating task or the trace flag is enough to make the line endless.
 */
#include <gtest/gtest.h>

#include <string>

#include "save/ArchiveManager.h"
#include "ui/EndlessSign.h"
#include "ui/PanelFixture.h"
#include "ui/PanelSlotMachine.h"

namespace com::ostrune::fennicrest::testing {
namespace {

constexpr const char* Turn = "PanelSlotMachine/status/turn";

// Test tables: task 103 repeats itself (`end` 2), 101 does not.
class EndlessSignTest : public PanelFixture {
  protected:
    // Added in the constructor so that the text is in the tables before SetUp begins the board.
    EndlessSignTest() { tables.String(EndlessGoalTextId, "无尽 · 还剩{0}次 · 需支付{1}"); }
    void SetUp() override {
        SpinScenario::Setup setup;
        setup.task = 101;
        setup.marks = {{0, 0, 1001}};
        Begin(setup, false);
    }
    void Show(int task, int traceEndless) {
        Controller().TaskId = task;
        ArchiveManager::Archive().levelTraceInfo.endless = traceEndless;
        // One of 3 spins is used, which gives the 2 in each expected line.
        Controller().Turn = 1;
        SlotMachine().Bind();
    }
    UiText& Label() { return *Screen().Find(Turn)->Text; }
    // Takes the colour from the label's own fields, so the test follows the layout's values. The
    // field must exist and hold four numbers.
    Color FieldColor(const char* name) {
        const auto& c = *Screen().Find(Turn)->Field(name);
        return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    }
};

TEST_F(EndlessSignTest, TheGoalLineSaysEndlessInItsOwnColour) {
    struct Case {
        int task;
        int traceEndless;
        bool endless;
        const char* line;
    };
    // Task 101: 3 spins, goal 5; task 103: 3 spins, goal 20. One spin is done.
    const Case cases[] = {{101, 0, false, "还剩2次 · 需支付5"},
                          {103, 0, true, "无尽 · 还剩2次 · 需支付20"},
                          {101, 1, true, "无尽 · 还剩2次 · 需支付5"},
                          {103, 1, true, "无尽 · 还剩2次 · 需支付20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "task " << c.task << " trace " << c.traceEndless);
        Show(c.task, c.traceEndless);
        EXPECT_EQ(InEndlessPlay(), c.endless);
        EXPECT_EQ(Label().text, c.line);
        EXPECT_EQ(Label().color, FieldColor(c.endless ? "_endlessColor" : "_normalColor"));
    }
    // If both colours were equal, the checks in the loop could not tell the two states apart.
    EXPECT_NE(FieldColor("_endlessColor"), FieldColor("_normalColor")) << "a distinct colour";
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
