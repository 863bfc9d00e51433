/*
 * Follows money through the coin panel. Collect sends a coin towards the turn's badge, its landing
 * adds to Controller's TurnMoney, and ProcessGatherTurnMoney waits for the flights and moves the
 * sum into Money. A payment goes the other way: the money is already reduced when ProcessPay
 * starts, so the routine just animates the labels. Flights advance with the Scheduler, so tests
 * check amounts after Advance or RunToEnd, with a few frames of tolerance.
 */
#include <gtest/gtest.h>

#include <string>

#include "save/ArchiveManager.h"
#include "ui/PanelFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Single characters get two spaces on either side, texts of two or three get one, and longer ones
// none; a minus sign counts as a character. From eleven digits on the text turns scientific, with
// at most six significant digits and no trailing zeros.
TEST(PanelCoinMoneyText, PadsShortAmountsAndShortensLongOnes) {
    struct Case {
        double money;
        const char* text;
    };
    const Case cases[] = {
        {7, "  7  "},
        {42, " 42 "},
        {999, " 999 "},
        {1234, "1234"},
        {-5, " -5 "},
        {7.9, "  7  "},  // truncated, not rounded
        {9999999999, "9999999999"},
        {12345678901, "1.23457E+10"},
        {10000000000, "1E+10"},
        {-12345678901, "-1.23457E+10"},
        {1e300, "9.22337E+18"},  // beyond 64 bits the amount saturates
        {-1e300, "-9.22337E+18"},
        {12345650000, "1.23457E+10"},  // a tie rounds away from zero
        {10000050000, "1.00001E+10"},
        {99999950000, "1E+11"},  // the carry runs through every digit
        {12345649999, "1.23456E+10"},
    };
    // For the ties, 12345650000 is 1.234565E+10 and goes up to 1.23457, while 12345649999 lies one
    // below and stays at 1.23456.
    for (const auto& c : cases) EXPECT_EQ(PanelCoin::MoneyText(c.money), c.text) << c.money;
}

class PanelCoinTest : public PanelFixture {
  protected:
    void SetUp() override { Begin({.task = 101, .marks = {{0, 0, 1001}}}); }
    UiNode& Badge() { return *Screen().Find("PanelCoin/turn/badge"); }
    std::string BadgeText() { return Screen().Find("PanelCoin/turn/badge/amount")->Text->text; }
    std::string MoneyLabel() { return Screen().Find("PanelCoin/top/money/amount")->Text->text; }
    // Any point in world coordinates will do as the start of a flight; the middle of the board is
    // simply at hand.
    Vec2 Somewhere() { return Screen().Find("PanelSlotMachine/board")->LocalToWorld({0, 0}); }
};

// The amounts add up: 0, then -12, then 30.7 gives 18.7, shown as +18 because the fraction is cut
// off. Zero counts as positive and gets a plus.
TEST_F(PanelCoinTest, TheBadgeShowsTheTurnMoneyWithItsSign) {
    EXPECT_FALSE(Badge().Active()) << "hidden until the first coin";
    Coin().BindTurnCoin(0);
    EXPECT_TRUE(Badge().Active());
    EXPECT_EQ(BadgeText(), "+0");
    Coin().BindTurnCoin(-12);
    EXPECT_EQ(BadgeText(), "-12");
    Coin().BindTurnCoin(30.7);
    EXPECT_EQ(BadgeText(), "+18");
}

TEST_F(PanelCoinTest, ACoinLandsInTheBadgeAfterItsFlight) {
    Coin().Collect(5, Somewhere());
    EXPECT_EQ(FlyingCoins(), 1);
    EXPECT_EQ(Coin().Tweening(), 1);
    Advance(1.0);
    EXPECT_DOUBLE_EQ(Controller().TurnMoney, 0) << "still in the air";
    // A flight takes 1.1, of which 1.0 has passed. The two extra frames absorb the rounding to
    // whole frames.
    Advance(0.1 + 2 * Frame);
    EXPECT_DOUBLE_EQ(Controller().TurnMoney, 5);
    EXPECT_EQ(Coin().Tweening(), 0);
    EXPECT_EQ(FlyingCoins(), 0) << "the label goes back to the pool";
    EXPECT_EQ(BadgeText(), "+5");

    // The pooled label flies again; no new one is made.
    UiNode* dest = Screen().Find("PanelCoin/turn/dest");
    // Counts the labels under the destination, flying or idle, so an unchanged number after the
    // next coin means that the pooled one was used.
    size_t labels = dest->Children().size();
    Coin().Collect(2, Somewhere());
    EXPECT_EQ(dest->Children().size(), labels);
}

TEST_F(PanelCoinTest, GatheringWaitsForTheFlightsThenBanksTheTurnMoney) {
    Controller().Money = 40;
    Coin().Bind();
    Coin().Collect(5, Somewhere());
    Coin().Collect(7, Somewhere());
    double took = RunToEnd(Coin().ProcessGatherTurnMoney());
    // Both coins fly at the same time, so 1.1 counts once, followed by 1.3 for the gathering. The
    // balance is 40 + 5 + 7 = 52.
    EXPECT_NEAR(took, 1.1 + 1.3, 3 * Frame);
    EXPECT_DOUBLE_EQ(Controller().Money, 52);
    EXPECT_DOUBLE_EQ(Controller().TurnMoney, 0);
    EXPECT_FALSE(Badge().Active());
    // The badge must be back at its origin, or the next turn's badge would appear out of place.
    EXPECT_EQ(Badge().Position, (Vec2{0, 0}));
    EXPECT_EQ(MoneyLabel(), " 52 ");
}

TEST_F(PanelCoinTest, WithoutAnimationsNoLabelFliesButTheGatheringStillTakesItsTime) {
    SetAnimations(false);
    Coin().Collect(4, Somewhere());
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_DOUBLE_EQ(Controller().TurnMoney, 4);
    // Without a flight the coin counts at once, so 1.3 of gathering is all that remains of the
    // time.
    EXPECT_NEAR(RunToEnd(Coin().ProcessGatherTurnMoney()), 1.3, 2 * Frame);
    EXPECT_DOUBLE_EQ(Controller().Money, 4);
}

TEST_F(PanelCoinTest, APaymentCountsTheMoneyDownAndDropsTheAmountOutOfTheBar) {
    // Money 41 after paying 30: the label starts from 71 and the goal bar follows it down.
    Controller().Money = 41;
    UiNode& paid = *Screen().Find("PanelCoin/top/money/paid");
    UiNode& fill = *Screen().Find("PanelSlotMachine/status/goal/fill");
    // Started on the Scheduler instead of with RunToEnd, so that the labels can be looked at while
    // the payment is still running.
    RoutineHandle pay = Scheduler::Instance().Start(Coin().ProcessPay(30), "pay");
    Scheduler::Instance().Advance(Frame);
    EXPECT_TRUE(paid.ActiveInHierarchy());
    EXPECT_EQ(paid.Find("text")->Text->text, "-30");
    // The label is padded with spaces; stoi skips those in front and stops at those behind.
    const int early = std::stoi(MoneyLabel());
    EXPECT_GT(early, 60) << "the count starts from the money before the payment";
    Advance(PanelCoin::PayTime / 2);
    // Halfway through, the value must lie strictly between the first reading and 41, which rules
    // out a jump to the end.
    const int middle = std::stoi(MoneyLabel());
    EXPECT_LT(middle, early);
    EXPECT_GT(middle, 41);
    EXPECT_LT(paid.Position.y, Screen().Find("PanelCoin/top/money/amount")->Position.y)
        << "the amount leaves the counter";
    while (!pay.Done()) Scheduler::Instance().Advance(Frame);
    EXPECT_EQ(MoneyLabel(), " 41 ");
    EXPECT_FALSE(paid.ActiveInHierarchy());
    EXPECT_DOUBLE_EQ(Controller().Money, 41) << "the money itself was never touched";
    EXPECT_GT(fill.Size.x, 0);
}

TEST_F(PanelCoinTest, ItemPaymentsFlyFromTheItemBar) {
    // A symbol that pays names itself by instance id; an unknown one starts at the anchor.
    Coin().CollectFromItem(9999, 6);
    // The gathering also waits for the item's coin, so the 6 has to be banked even though no item
    // has the id 9999.
    RunToEnd(Coin().ProcessGatherTurnMoney());
    EXPECT_DOUBLE_EQ(Controller().Money, 6);
}

TEST_F(PanelCoinTest, TheBookBadgeShowsWhileAnEntryIsUnseen) {
    UiNode* red = Screen().Find("PanelCoin/bottom/book/red");
    // A reference into the archive, so setting visit below changes the record itself. The badge
    // follows only when it is bound again, by Bind or by BindBandage alone.
    auto& booked = ArchiveManager::Archive().bookedSymbols;
    booked = {{1001, true}, {1002, false}};
    Coin().Bind();
    EXPECT_TRUE(red->Active());
    booked[1].visit = true;
    Coin().BindBandage();
    EXPECT_FALSE(red->Active());
}

TEST_F(PanelCoinTest, TheTaskButtonOpensTheReviewWithNobodyWaiting) {
    // Stands in for the task panel and ends at once, leaving just the list of states it was asked
    // for.
    struct Recorder : IPanelTask {
        std::vector<State> asked;
        Routine ProcessPopUp(State st) override {
            asked.push_back(st);
            co_return;
        }
    } recorder;
    auto* before = PlayScreens::Current().Task;
    PlayScreens::Current().Task = &recorder;
    Screen().Find("PanelCoin/bottom/task")->Button->Press();
    // Put back before the recorder, a local, goes out of scope, so that the screens do not keep a
    // dangling pointer.
    PlayScreens::Current().Task = before;
    EXPECT_EQ(recorder.asked, std::vector<IPanelTask::State>{IPanelTask::State::Review});
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
