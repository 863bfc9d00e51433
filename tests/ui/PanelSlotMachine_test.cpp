/*
 * Tests the slot machine panel through a whole spin: drawing the cells, turning the reels, playing
 * wish animations, collecting coins and explaining what a cell earned. Tests write straight into
 * the shared game objects (Controller, ValueCalculator, WishList, GameSlot) and then call Bind or
 * start one of the Process coroutines on the Scheduler. Bind has to follow a change of data that
 * should be seen. Coroutines move only as the scheduler advances, so durations are measured in
 * scaled game time and are exact to a few frames. Coins outlive the collecting step: they fly on
 * to the coin panel, and a later step banks them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ValueCalculator.h"
#include "core/WishList.h"
#include "engine/Input.h"
#include "engine/ui/Contrast.h"
#include "ui/PanelFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

constexpr float CellSize = 128;  // the layout's _slotSize
// Four rows of 128 make 512, which is also how far above its cell each wrap copy lies.
constexpr float BoardHeight = CellSize * 4;

class PanelSlotMachineTest : public PanelFixture {
  protected:
    // Six marks on the bottom row and the next, then empty cells.
    void BeginSix(bool animations = true) {
        // Each mark is given as column, row and id. Tests refer to them by this order: Mark(0) to
        // Mark(2) are 1001, Mark(3) and Mark(4) are 1002 in columns 3 and 4, and Mark(5) starts
        // the second row.
        Begin({.task = 101,
               .marks = {{0, 0, 1001},
                         {1, 0, 1001},
                         {2, 0, 1001},
                         {3, 0, 1002},
                         {4, 0, 1002},
                         {0, 1, 1002}},
               .items = {2101},
               .remove = 2,
               .reroll = 5},
              animations);
    }
    // Replaces the calculator's result with one record per value, value i paid by mark i, with a
    // factor of 1. There must be no more values than marks; BeginSix allows six.
    void SetCoins(const std::vector<double>& values) {
        auto& coins = ValueCalculator::Instance().Coins;
        coins.clear();
        for (size_t i = 0; i < values.size(); ++i)
            coins.push_back({Mark(i)->InstID, static_cast<int>(values[i]), 1.0, values[i], {}});
    }
    // The corner where a cell rests; its middle lies half a cell further right and up.
    Vec2 Rest(const Symbol& s) const { return {CellSize * s.x, CellSize * s.y}; }
};

TEST_F(PanelSlotMachineTest, TheGoalLineCountsTheSpinsLeftAndFillsTowardTheAmountDue) {
    // Task 101: 3 spins, goal 5. A spin whose marks are placed counts as spent; after the last
    // spin the line says none is left (it used to count on to a fourth spin).
    BeginSix();
    struct Case {
        int turn;
        int step;
        double money;
        const char* line;
        float share;
        bool met;
    };
    // The spins left are 3 minus Turn, less one more at Placed, when the marks lie but Turn has
    // not risen yet: turn 0 gives 3 - 0 - 1 = 2. The fill is money over goal kept within 0 and 1:
    // 2 / 5 = 0.4, 9 / 5 is cut to 1, and -3 gives 0.
    const Case cases[] = {
        {0, GameController::WaitSpin, 0, "还剩3次 · 需支付5", 0, false},
        {0, GameController::Placed, 2, "还剩2次 · 需支付5", 0.4f, false},
        {2, GameController::SpinDone, 4, "还剩1次 · 需支付5", 0.8f, false},
        {3, GameController::LastSpinDone, 9, "还剩0次 · 需支付5", 1, true},
        {3, GameController::TaskDeal, -3, "还剩0次 · 需支付5", 0, false},
    };
    UiNode& fill = *Screen().Find("PanelSlotMachine/status/goal/fill");
    // The widest the fill can get: the parent's width less the inset on both sides.
    const float track = fill.Parent()->RectSize().x - 2 * PanelSlotMachine::GoalFillInset;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turn " << c.turn << " step " << c.step);
        Controller().Turn = c.turn;
        Controller().Step = c.step;
        Controller().Money = c.money;
        // The goal line is drawn with the coins, so binding the coin panel is enough to update it.
        Coin().Bind();
        EXPECT_EQ(Screen().Find("PanelSlotMachine/status/turn")->Text->text, c.line);
        EXPECT_NEAR(fill.Size.x, c.share * track, 0.01);
        // At zero the bar is hidden altogether, not drawn with no width.
        EXPECT_EQ(fill.Active(), c.share > 0);
        EXPECT_EQ(fill.Image->color,
                  c.met ? PanelSlotMachine::GoalMetColor : PanelSlotMachine::GoalShortColor);
    }
}

TEST_F(PanelSlotMachineTest, BindDrawsEveryCellWithItsWrapCopyAndTheCounters) {
    BeginSix();
    Controller().Turn = 2;
    SlotMachine().Bind();

    // Five columns of four rows. Empty cells count too, so six marks still give 20 slots.
    ASSERT_EQ(SlotMachine().Slots().size(), 20u);
    UiNode* extra = Screen().Find("PanelSlotMachine/board/window/extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->Children().size(), 20u);
    for (const auto& slot : SlotMachine().Slots()) {
        const Symbol& s = *slot.symbol;
        EXPECT_EQ(slot.transf->Name, std::to_string(s.InstID));
        EXPECT_EQ(slot.transf->Position, Rest(s));
        // The copy hangs one board height above its cell, so a reel shows a mark coming in at one
        // end while it leaves at the other.
        EXPECT_EQ(slot.extra->Position, (Vec2{CellSize * s.x, CellSize * s.y + BoardHeight}));
        EXPECT_EQ(slot.transf->Find("icon")->Image->sprite, std::to_string(s.DataID));
        EXPECT_EQ(slot.extra->Find("icon")->Image->sprite, std::to_string(s.DataID));
        EXPECT_EQ(slot.transf->Button->HandlerCount(), 1u);
    }
    EXPECT_EQ(Screen().Find("PanelSlotMachine/status/turn")->Text->text, "还剩1次 · 需支付5");
    EXPECT_EQ(Screen().Find("PanelSlotMachine/status/remove/count")->Text->text, "2");
    EXPECT_EQ(Screen().Find("PanelSlotMachine/status/reroll/count")->Text->text, "5");

    // A second bind replaces the copies and the press handlers instead of adding more.
    SlotMachine().Bind();
    EXPECT_EQ(extra->Children().size(), 20u);
    for (const auto& slot : SlotMachine().Slots())
        EXPECT_EQ(slot.transf->Button->HandlerCount(), 1u);
    UiNode* grid = Screen().Find("PanelSlotMachine/board/window/grid");
    EXPECT_EQ(grid->Children().size(), 20u) << "the pooled cells are reused";
}

// A label in a symbol's own colour gets an outline, and one in the layout's colour gets none. The
// test first shows that red alone is too weak on white, then that red, green and blue each reach
// the needed contrast against that outline.
TEST_F(PanelSlotMachineTest, CornerLabelsInTheSymbolsOwnColoursGetADarkRimTheyReadOn) {
    // The lock counts down in red, which reads at under 4.5:1 on a light tile.
    Begin({.task = 101, .marks = {{0, 0, GameSlot::LockID}}});
    const SymbolPtr lock = Mark(0);
    ASSERT_EQ(lock->DataID, GameSlot::LockID);
    const UiText& count = *Cell(lock->InstID)->Find("icon/TL")->Text;
    EXPECT_FALSE(count.text.empty());
    EXPECT_EQ(count.color, Symbol::Red);
    ASSERT_GT(count.outline.a, 0);
    EXPECT_LT(ContrastRatio(count.color, Color{1, 1, 1, 1}), ReadableContrast);
    for (Color own : {Symbol::Red, Symbol::Green, Symbol::Blue})
        EXPECT_GE(ContrastRatio(own, count.outline), ReadableContrast);

    // Labels in the layout's dark brown read on the tile by themselves.
    const UiText& plain = *Cell(lock->InstID)->Find("icon/TR")->Text;
    EXPECT_EQ(plain.outline.a, 0);
    EXPECT_GE(ContrastRatio(plain.color, Color{1, 1, 1, 1}), ReadableContrast);
}

// The tutorial says "点一下旋转按钮": the button says 旋转.
TEST_F(PanelSlotMachineTest, TheSpinButtonIsLabelled) {
    BeginSix();
    const UiNode* label = Screen().Find("PanelSlotMachine/spin/text");
    // Checks the node and its text part together, as the next line uses both.
    ASSERT_TRUE(label && label->Text);
    EXPECT_EQ(label->Text->text, "旋转");
}

TEST_F(PanelSlotMachineTest, BindAlsoRedrawsTheItemBar) {
    BeginSix();
    // The item bar was not bound by name here, yet its first slot already shows the item.
    EXPECT_EQ(Screen().Find("PanelItemBar/bar/view/content")->Children()[0]->Name, "2101");
}

TEST_F(PanelSlotMachineTest, ReelsStopColumnByColumnAndSettleOnTheirCells) {
    BeginSix();
    auto& scheduler = Scheduler::Instance();
    double start = scheduler.ScaledTime();
    auto handle = scheduler.Start(SlotMachine().ProcessSpin(), "spin");
    bool column0RestedWhileColumn4Ran = false;
    // The limit of 5 game seconds turns a reel that does not stop into a failed check below, not
    // an endless loop.
    while (!handle.Done() && scheduler.ScaledTime() - start < 5) {
        scheduler.Advance(Frame);
        double t = scheduler.ScaledTime() - start;
        for (const auto& slot : SlotMachine().Slots()) {
            for (const UiNode* view : {slot.transf, slot.extra}) {
                // No view may leave the range from -0.8 to 1.8 board heights, here -409.6 to
                // 921.6, not even for one frame in the middle of the spin.
                EXPECT_GE(view->Position.y, -0.8f * BoardHeight - 1e-3f);
                EXPECT_LE(view->Position.y, 1.8f * BoardHeight + 1e-3f);
            }
        }
        // Samples a time when column 0 should have come to rest while column 4, which runs 0.8 s,
        // is still moving. One frame that shows both is enough.
        if (t > 0.62 && t < 0.78) {
            const Symbol& c0 = *Mark(0);
            const Symbol& c4 = *Mark(4);
            if (Cell(c0.InstID)->Position == Rest(c0) && !(Cell(c4.InstID)->Position == Rest(c4)))
                column0RestedWhileColumn4Ran = true;
        }
    }
    double took = scheduler.ScaledTime() - start;
    ASSERT_TRUE(handle.Done());
    // Column 4 runs 0.8 s and bounces 0.2 s: never earlier, a few frames later at most
    // (each tween and the poll end on frame boundaries).
    EXPECT_GE(took, 1.0 - 1e-6);
    EXPECT_LE(took, 1.0 + 4 * Frame);
    EXPECT_TRUE(column0RestedWhileColumn4Ran);
    for (const auto& slot : SlotMachine().Slots()) {
        const Symbol& s = *slot.symbol;
        // Within a thousandth and not exact, since the tweens end in float arithmetic.
        EXPECT_NEAR(slot.transf->Position.x, CellSize * s.x, 1e-3);
        EXPECT_NEAR(slot.transf->Position.y, CellSize * s.y, 1e-3);
        EXPECT_NEAR(slot.extra->Position.y, CellSize * s.y + BoardHeight, 1e-3);
    }
}

TEST_F(PanelSlotMachineTest, RoundToSlotWrapsIntoTheReelWindow) {
    BeginSix();
    const float h = BoardHeight;
    struct Case {
        float in, out;
    };
    // Values outside the window move by whole steps of two board heights, the board plus its copy,
    // until they fit: -0.81 becomes 1.19, 1.9 becomes -0.1, and 5 takes two steps down to 1. Both
    // bounds belong to the window, and x is left alone.
    const Case cases[] = {
        {0, 0},
        {-0.8f * h, -0.8f * h},  // on the bound: not moved
        {1.8f * h, 1.8f * h},
        {-0.81f * h, 1.19f * h},
        {1.9f * h, -0.1f * h},
        {5 * h, h},
        {-3 * h, h},
    };
    for (const auto& c : cases) {
        Vec2 p = SlotMachine().RoundToSlot({17, c.in});
        EXPECT_FLOAT_EQ(p.x, 17);
        EXPECT_NEAR(p.y, c.out, 1e-2) << "from " << c.in / h << " board heights";
    }
}

TEST_F(PanelSlotMachineTest, WishAnimationsPlayGroupByGroup) {
    BeginSix();
    int a = Mark(0)->InstID, b = Mark(1)->InstID, c = Mark(2)->InstID, d = Mark(3)->InstID;
    auto& wishes = WishList::Instance();
    wishes.Clear();
    // The list takes ownership of the wish and returns a plain pointer, through which the
    // animation is set afterwards.
    auto add = [&](int src, int tgt, SlotAnimType anim) {
        Wish* w = wishes.Add(std::make_unique<Wish>(WishType::CoinAdd, src, tgt));
        w->anim = static_cast<int>(anim);
    };
    add(a, b, SlotAnimType::Circle);
    add(a, c, SlotAnimType::Circle);  // same source and kind: same group
    add(a, d, SlotAnimType::Shake);   // same source, other kind: second group
    add(d, d, SlotAnimType::None);    // not animated
    // Cleared after the adds, so the check at the end sees only what playing the animations does.
    wishes.IsDirty = false;

    auto& scheduler = Scheduler::Instance();
    double start = scheduler.ScaledTime();
    auto handle = scheduler.Start(SlotMachine().ProcessAnim(), "anim");
    // Start runs the coroutine up to its first wait, so the first group is already playing before
    // any time has passed: the source and both of its targets.
    EXPECT_EQ(Cell(a)->Animator->Current(), "circle");
    EXPECT_EQ(Cell(b)->Animator->Current(), "circle");
    EXPECT_EQ(Cell(c)->Animator->Current(), "circle");
    EXPECT_EQ(Cell(d)->Animator->Current(), "idle");
    // One group lasts 1.3 s, so a frame later the second has begun. Two groups make the 2.6 s
    // checked below.
    Advance(1.3 + Frame);
    EXPECT_EQ(Cell(d)->Animator->Current(), "shake");
    while (!handle.Done()) scheduler.Advance(Frame);
    EXPECT_NEAR(scheduler.ScaledTime() - start, 2.6, 2 * Frame);
    // Each animation is reset once played, which is why a second pass finds nothing to do.
    for (const auto& w : wishes.Wishes()) EXPECT_EQ(w->anim, 0);
    EXPECT_FALSE(wishes.IsDirty) << "clearing the animations is no change of the wishes";

    // A later pass of the same spin plays nothing again.
    EXPECT_NEAR(RunToEnd(SlotMachine().ProcessAnim()), 0, Frame);
}

TEST_F(PanelSlotMachineTest, CoinGroupsSoundOneClipFurtherEachLowestFirst) {
    struct Case {
        std::vector<double> coins;
        std::vector<std::string> clips;  // empty: the layout's
        std::vector<std::string> played;
        double seconds;
    };
    // Equal amounts form one group of 0.4 s, lowest first: 5, 1, 5, 2, 1, 5 gives the groups 1, 2
    // and 5, so three clips and 1.2 s. When the groups outnumber the clips, the last clip repeats.
    // Amounts of 0 make neither sound nor wait.
    const std::vector<Case> cases = {
        {{5, 1, 5, 2, 1, 5}, {}, {"coin_0", "coin_1", "coin_2"}, 1.2},
        {{4, 3, 2, 1}, {"a", "b"}, {"a", "b", "b", "b"}, 1.6},
        {{0, 0}, {}, {}, 0},
        {{}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.coins));
        // Has to be set before BeginSix, because the edit is applied while the panel's layout is
        // loaded.
        editLayout = [&c](const std::string& name, nlohmann::ordered_json& j) {
            if (name == "PanelSlotMachine" && !c.clips.empty())
                j["fields"]["_coinSounds"] = c.clips;
        };
        BeginSix();
        SetCoins(c.coins);
        Audio().ClearCalls();
        EXPECT_NEAR(RunToEnd(SlotMachine().ProcessCollectCoin()), c.seconds, 2 * Frame);
        EXPECT_EQ(Audio().PlayedClips(), c.played);
        double total = 0;
        for (double v : c.coins) total += v;
        // The flights land later; the gathering waits for them and banks the turn money.
        RunToEnd(Coin().ProcessGatherTurnMoney());
        // The amount collected counts as turn money at first and reaches Money only through the
        // gathering.
        EXPECT_DOUBLE_EQ(Controller().Money, total);
        // Each round needs a new screen, as the layout differs. The framework calls TearDown once
        // more after the last round, so it has to bear being called twice.
        TearDown();
    }
}

TEST_F(PanelSlotMachineTest, WithoutAnimationsCoinsCountAtOnceWithOneSound) {
    BeginSix(false);
    SetCoins({1, 1, 2, 5, 5, 5});
    Audio().ClearCalls();
    auto& scheduler = Scheduler::Instance();
    auto handle = scheduler.Start(SlotMachine().ProcessCollectCoin(), "collect");
    // With animations off the coroutine has no wait, so it ends inside Start.
    EXPECT_TRUE(handle.Done()) << "no waits at all";
    // There are three groups, 1, 2 and 5, and only the clip that the highest of them would get is
    // played. The sum 1 + 1 + 2 + 5 + 5 + 5 = 19 stays in TurnMoney for now.
    EXPECT_EQ(Audio().PlayedClips(), (std::vector<std::string>{"coin_2"}));
    EXPECT_DOUBLE_EQ(Controller().TurnMoney, 19);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(Coin().Tweening(), 0);
}

TEST_F(PanelSlotMachineTest, ItemCoinsStartFromTheItemsSlot) {
    BeginSix();
    ValueCalculator::Instance().Coins = {{Item(0)->InstID, 3, 1.0, 3, {}}};
    RunToEnd(SlotMachine().ProcessCollectCoin());
    // Collecting ends while the coin is still in the air, so its label can be found and measured.
    ASSERT_EQ(FlyingCoins(), 1);
    UiNode* dest = Screen().Find("PanelCoin/turn/dest");
    UiNode* label = nullptr;
    for (const auto& ch : dest->Children())
        if (ch->Active()) label = ch.get();
    // The slot's place comes in world space, while labels are positioned in the space of their
    // parent.
    Vec2 from = dest->WorldToLocal(ItemBar().GetPosition(2101));
    // The coin has hopped up by 10 units (its first 0.1 s) from the slot.
    EXPECT_NEAR(label->Position.x, from.x, 1e-2);
    EXPECT_NEAR(label->Position.y, from.y + 10, 1e-2);
    EXPECT_EQ(label->Find("text")->Text->text, "3");
}

TEST_F(PanelSlotMachineTest, CoinsLeaveTheMiddleOfTheirCellAndAnEatenMarksLeaveItsEater) {
    BeginSix();
    // Mark 1 was eaten by mark 0 this spin: its cell shows an empty mark now.
    const SymbolPtr eater = Mark(0), eaten = Mark(1), plain = Mark(3);
    // The eaten mark is off the board, so it is entered as consumed, and the wish added below says
    // who ate it. The start of its coin is found from these records and not from its old cell.
    GameSlot::Instance().Consumed.push_back(eaten);
    auto consume = std::make_unique<Wish>(WishType::Consume, eater->InstID, eaten->InstID);
    WishList::Instance().Add(std::move(consume));
    struct Case {
        SymbolPtr paid, from;
    };
    for (const auto& c : {Case{plain, plain}, Case{eaten, eater}}) {
        SCOPED_TRACE(c.paid->InstID);
        ValueCalculator::Instance().Coins = {{c.paid->InstID, 4, 1.0, 4, {}}};
        // Started by hand rather than run to its end, because the label has to be read before the
        // coin has flown far from its cell.
        auto handle = Scheduler::Instance().Start(SlotMachine().ProcessCollectCoin(), "collect");
        UiNode* dest = Screen().Find("PanelCoin/turn/dest");
        UiNode* label = nullptr;
        for (const auto& ch : dest->Children())
            if (ch->Active()) label = ch.get();
        ASSERT_NE(label, nullptr);
        // Half a cell is added both ways: mark 3 in column 3, row 0 gives (448, 64), and the eater
        // in column 0 gives (64, 64).
        const Vec2 middle = dest->WorldToLocal(SlotMachine().Grid().LocalToWorld(
            {CellSize * (c.from->x + 0.5f), CellSize * (c.from->y + 0.5f)}));
        EXPECT_NEAR(label->Position.x, middle.x, 1e-2);
        EXPECT_NEAR(label->Position.y, middle.y, 10 + 1e-2) << "at most its hop above";
        while (!handle.Done()) Scheduler::Instance().Advance(Frame);
        // Gives the coin time to land, so the search for an active label in the next round does
        // not find this one.
        Advance(2);
    }
}

TEST_F(PanelSlotMachineTest, ATapAfterASpinTellsWhatTheCellEarnedAndFromWhom) {
    // Texts and symbol names are set before the board is built. The placeholders take the amount
    // and the name of the giver.
    tables.String(177, "{0} earned {1}:").String(178, "+{0} by {1}").String(179, "x{0} by {1}");
    tables.Symbol(1001, "s1001", 1, nullptr, 1, 1, 20, Json{{"name", "coin"}});
    tables.Symbol(1002, "s1001", 2, nullptr, 1, 1, 20, Json{{"name", "cherry"}});
    BeginSix(false);
    using Part = ValueCalculator::Part;
    const int target = Mark(0)->InstID;
    // The records the simulator prints: base 1 of its own, 2 from a neighbour, doubled.
    ValueCalculator::Instance().Coins = {
        {target,
         3,
         2.0,
         6,
         {Part{target, false, 1, 1}, Part{Mark(1)->InstID, false, 2, 1},
          Part{Mark(3)->InstID, true, 0, 2}}}};
    // Collecting comes before the tap, as the box tells about coins that have been collected.
    RunToEnd(SlotMachine().ProcessCollectCoin());
    UiNode& box = *SlotMachine().EarnedBox();
    ASSERT_TRUE(PressNode(*Cell(target)));
    ASSERT_TRUE(box.Active());
    // The parts add up to 1 + 2 = 3, and the factor 2 makes 6. They are listed in the order
    // recorded, and the neighbour is called coin too, because mark 1 has the same id as the
    // target.
    EXPECT_EQ(box.Find("text")->Rich->markup,
              "coin earned 6:  +1 by coin  +2 by coin  x2 by cherry");
    ASSERT_TRUE(PressNode(box));
    EXPECT_FALSE(box.Active()) << "a tap closes it";

    ASSERT_TRUE(PressNode(*Cell(Mark(4)->InstID)));
    EXPECT_FALSE(box.Active()) << "a cell that earned nothing goes to its detail";

    Controller().Step = GameController::Placed;
    // Binding at step Placed, with new marks on the board, drops the records. Setting the step
    // back to WaitSpin afterwards does not restore them, so the tap opens no box.
    SlotMachine().Bind();
    Controller().Step = GameController::WaitSpin;
    ASSERT_TRUE(PressNode(*Cell(target)));
    EXPECT_FALSE(box.Active()) << "the next spin forgets the last one's records";
}

TEST_F(PanelSlotMachineTest, SpinButtonReleasesOnlyAWaitingLoop) {
    BeginSix();
    // Nobody waits: the press changes nothing.
    SlotMachine().SpinButton().Button->Press();
    // The press must not start a wait of its own when no loop is there to be released.
    EXPECT_FALSE(Controller().WaitingForSpin());
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
