/*
 * Checks the package panel, which groups the symbols in play, consumed or removed under three
 * tabs, together with the detail popup its entries open and the offer panel that can be open
 * beside it. A test deals a scenario through OpenPackage, shows the panel, lets frames pass so
 * that it is drawn, and reads the list back as pairs of icon and count. Whether the detail may
 * remove a mark depends on the instance id it is opened with, so several checks look at the
 * detail's history and not just at the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Dealer.h"
#include "core/GameController.h"
#include "core/GameSlot.h"
#include "ui/InventoryFixture.h"
#include "ui/PanelChoose.h"
#include "ui/PanelCoin.h"
#include "ui/PanelPackage.h"

namespace com::ostrune::fennicrest::testing {
namespace {

using Entry = std::pair<std::string, std::string>;

class PanelPackageTest : public InventoryFixture {
  protected:
    void BuildLists() override {
        choose = Build<PanelChoose>("PanelChoose");
        package = Build<PanelPackage>("PanelPackage");
    }
    // Open has to come first: the package panel must exist before its root can be handed to the
    // coin panel, whose button shows it.
    void OpenPackage(SpinScenario::Setup setup) {
        Open(setup);
        Coin().SetPackagePanel(&package->Root());
    }
    // The panels are released in the reverse order of their building, and before the base fixture
    // takes down what they stand on.
    void TearDown() override {
        package.reset();
        choose.reset();
        InventoryFixture::TearDown();
    }
    std::vector<Entry> Shown() {
        std::vector<Entry> out;
        // Bounded by Count() and not by the pool's length, so views in the pool beyond the shown
        // entries are not read as entries.
        for (int i = 0; i < package->List().Count(); ++i) {
            UiNode* view = package->List().Pool()[i];
            out.emplace_back(view->Find("icon")->Image->sprite,
                             view->Find("count/text")->Text->text);
        }
        return out;
    }
    UiNode& TabView(int i) { return *package->TabList().Pool()[i]; }
    // Takes one instance away through the slot; the consumed tab's test counts on one new entry in
    // Consumed for each call.
    void Consume(int id) {
        auto s = Slot().GetFirstInstance(id);
        ASSERT_TRUE(s) << "no " << id << " to consume";
        Slot().Remove(s->InstID, true, nullptr);
    }

    std::unique_ptr<PanelChoose> choose;
    std::unique_ptr<PanelPackage> package;
};

TEST_F(PanelPackageTest, TheButtonShowsTheMarksInPlayGroupedWithoutEmptyOnesAndATotal) {
    OpenPackage(
        {.task = 101, .marks = {{0, 0, 1003}, {1, 0, 1001}, {2, 0, 1003}}, .items = {2101}});
    ASSERT_TRUE(Press("PanelCoin/bottom/package"));
    Frames();
    EXPECT_TRUE(package->Root().Active());
    EXPECT_EQ(package->SelectedTab(), 0);
    // 1003 comes before 1001, so the list is not sorted by id. The total is 2 + 1 = 3: neither the
    // empty cells nor item 2101 count.
    EXPECT_EQ(Shown(), (std::vector<Entry>{{"1003", "2"}, {"1001", "1"}}));
    EXPECT_EQ(Text("PanelPackage/frame/total"), "total 3");

    ASSERT_EQ(package->TabList().Count(), 3);
    const char* names[] = {"在场", "被吃掉", "被移除"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TabView(i).Find("text")->Text->text, names[i]);
    EXPECT_NE(TabView(0).Find("text")->Text->color, TabView(1).Find("text")->Text->color);
    EXPECT_FALSE(TabView(0).Find("off")->Active()) << "the selected tab shows the highlight";
    EXPECT_TRUE(TabView(1).Find("off")->Active());
    EXPECT_EQ(Screen().Find("PanelPackage/frame/tabbar/selected")->Image->sprite, "tab_on");

    ASSERT_TRUE(Press("PanelPackage/frame/back"));
    EXPECT_FALSE(package->Root().Active());
}

TEST_F(PanelPackageTest, TheConsumedTabListsOnlyMarksGroupedWithoutTheEmptyMark) {
    OpenPackage({.task = 101,
                 .marks = {{0, 0, 1001}, {1, 0, 1001}, {2, 0, 1002}, {3, 0, 1003}},
                 .items = {2201}});
    Consume(1001);
    Consume(1002);
    Consume(1001);
    Consume(GameSlot::EmptyID);
    Consume(2201);
    // Five symbols are consumed but the tab totals three: the empty mark and item 2201 are left
    // out, and the two 1001, consumed apart, share one entry.
    ASSERT_EQ(Slot().Consumed.size(), 5u);
    package->Root().SetActive(true);
    Frames();

    ASSERT_TRUE(PressNode(TabView(1)));
    EXPECT_EQ(package->SelectedTab(), 1);
    EXPECT_EQ(Shown(), (std::vector<Entry>{{"1001", "2"}, {"1002", "1"}}));
    EXPECT_EQ(Text("PanelPackage/frame/total"), "total 3");
    EXPECT_TRUE(TabView(0).Find("off")->Active());
    EXPECT_FALSE(TabView(1).Find("off")->Active());

    // The removed tab; the choice is kept for the next opening.
    ASSERT_TRUE(PressNode(TabView(2)));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Text("PanelPackage/frame/total"), "total 0");
    package->Root().SetActive(false);
    // Frames run while the panel is hidden, so the kept tab is checked across a real closing and
    // not a toggle within one frame.
    Frames();
    package->Root().SetActive(true);
    Frames();
    EXPECT_EQ(package->SelectedTab(), 2);
}

TEST_F(PanelPackageTest, AnEntryOpensItsFirstInstanceButNoActionWhileAnOfferIsOpen) {
    OpenPackage({.task = 101, .marks = {{0, 0, 1003}, {1, 0, 1003}}, .remove = 1});
    package->Root().SetActive(true);
    Frames();
    ASSERT_TRUE(PressNode(*package->List().Pool()[0]));
    ASSERT_TRUE(detail->Showing());
    // The entry stands for two marks, so the detail is given the id of the first one and a removal
    // has a definite target.
    EXPECT_EQ(detail->History().back().iid, Mark(0)->InstID);
    EXPECT_TRUE(Visible(Action));

    // Removing from the detail: closing it redraws the package.
    ASSERT_TRUE(Press(Action));
    Answer(true);
    ASSERT_TRUE(Press(Close));
    EXPECT_EQ(Shown(), (std::vector<Entry>{{"1003", "1"}}));

    DealRequest request;
    request.symbolType = SymbolType::Mark;
    request.options = std::vector<int>{1001, 1002};
    request.optionCount = 2;
    auto offer = Start(choose->ProcessChoose(request, [](DealRequest&) {}));
    ASSERT_TRUE(choose->Root().Active());
    ASSERT_TRUE(PressNode(*package->List().Pool()[0]));
    ASSERT_TRUE(detail->Showing());
    // An id of 0 means that no instance stands behind the detail. The same entry gave a mark's id
    // before the offer opened.
    EXPECT_EQ(detail->History().back().iid, 0);
    EXPECT_FALSE(Visible(Action)) << "no removal while an offer is open";
    EXPECT_EQ(Text(Count), "1");
    choose->OnIgnore();
    Frames();
    EXPECT_TRUE(offer.Done());
}

TEST_F(PanelPackageTest, AnOfferCardOpensItsSymbolWithoutAction) {
    OpenPackage({.task = 101, .marks = {{0, 0, 1003}}, .remove = 1});
    DealRequest request;
    request.symbolType = SymbolType::Mark;
    request.options = std::vector<int>{1001, 1003};
    request.optionCount = 2;
    auto offer = Start(choose->ProcessChoose(request, [](DealRequest&) {}));
    ASSERT_TRUE(PressNode(*choose->Card(1)));
    ASSERT_TRUE(detail->Showing());
    // Card 1 is the second option, 1003, a kind that is also on the board. The detail still gets
    // instance id 0, so the owned mark cannot be removed from here.
    EXPECT_EQ(detail->History().back().pid, 1003);
    EXPECT_EQ(detail->History().back().iid, 0);
    EXPECT_FALSE(Visible(Action));
    ASSERT_TRUE(Press(Close));
    EXPECT_TRUE(choose->WaitingForChoice()) << "the offer is still waiting";
    // Ends the offer inside the test, so no routine is left waiting when the fixture is torn down.
    choose->OnIgnore();
    Frames();
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
