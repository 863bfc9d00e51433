/*
 * Checks which symbols the book shows as known, which it badges as unseen, and how that reaches
 * the badge on the coin bar. OpenBook starts a run with symbols 1001 and 1003 on the board and
 * then replaces the archive's booked records. The tests open the book through the coin bar or with
 * Popup and read its pooled entries. An entry is known through either source, a booked record or a
 * symbol owned now, while the unseen badge comes from the records alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/ArchiveManager.h"
#include "ui/InventoryFixture.h"
#include "ui/PanelBook.h"
#include "ui/PanelCoin.h"

namespace com::ostrune::fennicrest::testing {
namespace {

constexpr const char* CoinBadge = "PanelCoin/bottom/book/red";

class PanelBookTest : public InventoryFixture {
  protected:
    void BuildLists() override { book = Build<PanelBook>("PanelBook"); }
    // A run whose archive has booked these symbols (id, seen).
    void OpenBook(std::vector<ArchiveManager::BookedSymbol> booked) {
        // Open comes first, so that the given records replace whatever the start of the run left
        // in the archive. Bind then redraws the coin bar from them; without it the badge would
        // still show the earlier state.
        Open({.task = 101, .marks = {{0, 0, 1001}, {1, 0, 1003}}});
        ArchiveManager::Archive().bookedSymbols = std::move(booked);
        Coin().Bind();
    }
    void TearDown() override {
        // The book goes before the base class takes down the screen. Left to the destructor, it
        // would outlive TearDown.
        book.reset();
        InventoryFixture::TearDown();
    }
    // Indexes the pool without a range check, so i has to lie below the number of pooled entries.
    UiNode& Entry(int i) { return *book->List().Pool()[i]; }
    std::string Icon(int i) { return Entry(i).Find("icon")->Image->sprite; }
    bool Red(int i) { return Entry(i).Find("red")->Active(); }
    // A missing record fails the test here, so it cannot pass for one that is merely unseen.
    bool Seen(int id) {
        for (const auto& b : ArchiveManager::Archive().bookedSymbols)
            if (b.id == id) return b.visit;
        ADD_FAILURE() << "no record " << id;
        return false;
    }

    std::unique_ptr<PanelBook> book;
};

// 1001 is booked and unseen, 1003 is booked and seen, and 1002 is neither booked nor on the board,
// which gives one entry of each kind.
TEST_F(PanelBookTest, MarksShowOnceBookedWithABadgeUntilSeen) {
    OpenBook({{1001, false}, {1003, true}});
    EXPECT_TRUE(Visible(CoinBadge));
    ASSERT_TRUE(Press("PanelCoin/bottom/book"));
    ASSERT_TRUE(book->Root().Active());

    // The marks of the table in table order: 1001, 1002, 1003.
    ASSERT_EQ(book->List().Count(), 3);
    EXPECT_EQ(Icon(0), "1001");
    EXPECT_TRUE(Red(0)) << "booked, not seen";
    EXPECT_EQ(Icon(1), "book_lock");
    EXPECT_FALSE(Red(1));
    EXPECT_EQ(Entry(1).Button->HandlerCount(), 0u) << "a locked entry does nothing";
    EXPECT_EQ(Icon(2), "1003");
    EXPECT_FALSE(Red(2));

    ASSERT_TRUE(PressNode(Entry(0)));
    EXPECT_TRUE(Seen(1001));
    EXPECT_FALSE(Red(0));
    ASSERT_TRUE(detail->Showing());
    EXPECT_EQ(detail->History().back().pid, 1001);
    // The detail gets the symbol's id but instance id 0, so it describes the kind of symbol and
    // not an owned piece, and has nothing to act on.
    EXPECT_EQ(detail->History().back().iid, 0);
    EXPECT_FALSE(Visible(Action)) << "owned, but the book offers no action";
    ASSERT_TRUE(Press(Close));
    EXPECT_TRUE(book->Root().Active()) << "back in the book";

    EXPECT_TRUE(Visible(CoinBadge)) << "refreshed only when the book closes";
    ASSERT_TRUE(Press("PanelBook/frame/back"));
    EXPECT_FALSE(book->Root().Active());
    EXPECT_FALSE(Visible(CoinBadge)) << "no unseen record left";
}

// What the player owns now is known even when never picked (the starting symbols), without
// an unseen badge; the book counts what is known of the tab.
TEST_F(PanelBookTest, OwnedStartingSymbolsShowAndTheBookCountsWhatIsKnown) {
    // Only 1002 is booked, while 1001 and 1003 are known from the board. The two sources together
    // give 3 of 3, and the red mark falls on 1002 alone.
    OpenBook({{1002, false}});
    book->Popup(nullptr);
    ASSERT_EQ(book->List().Count(), 3);
    EXPECT_EQ(Icon(0), "1001") << "on the board, never picked";
    EXPECT_FALSE(Red(0));
    EXPECT_EQ(Icon(1), "1002");
    EXPECT_TRUE(Red(1));
    EXPECT_EQ(Icon(2), "1003");
    EXPECT_EQ(Text("PanelBook/frame/collected"), "collected 3/3");
    ASSERT_TRUE(PressNode(Entry(0)));
    EXPECT_EQ(detail->History().back().pid, 1001);
    ASSERT_TRUE(Press(Close));

    // Both sources have to be emptied, since either one keeps an entry known. Bind then counts
    // again and arrives at 0 of 3.
    ArchiveManager::Archive().bookedSymbols.clear();
    Slot().Symbols.clear();
    book->Bind();
    EXPECT_EQ(Icon(0), "book_lock");
    EXPECT_EQ(Text("PanelBook/frame/collected"), "collected 0/3");
}

TEST_F(PanelBookTest, TheCoinBadgeStaysWhileAnotherRecordIsUnseen) {
    // 2101 is an item and belongs to the other tab. Seeing 1001 clears the tab on show, yet the
    // coin badge looks at all records and must stay.
    OpenBook({{1001, false}, {2101, false}});
    ASSERT_TRUE(Press("PanelCoin/bottom/book"));
    ASSERT_TRUE(PressNode(Entry(0)));
    ASSERT_TRUE(Press(Close));
    ASSERT_TRUE(Press("PanelBook/frame/back"));
    EXPECT_TRUE(Visible(CoinBadge));
}

TEST_F(PanelBookTest, TheItemTabListsItemsOnlyAndIsKeptForTheNextOpening) {
    OpenBook({{2202, false}});
    int closed = 0;
    book->Popup([&] { ++closed; });
    ASSERT_TRUE(PressNode(*book->TabList().Pool()[1]));
    EXPECT_EQ(book->SelectedTab(), 1);
    // 2101 .. 2109, 2201, 2202; the essence 3101 is not listed.
    ASSERT_EQ(book->List().Count(), 11);
    EXPECT_EQ(Icon(0), "book_lock");
    EXPECT_EQ(Icon(10), "2202");
    EXPECT_TRUE(Red(10));
    EXPECT_EQ(Text("PanelBook/frame/tabbar/tabs/tab/text"), "标记");
    // Three rows of five from the top of the scroll view's content, and a margin below.
    EXPECT_NEAR(Screen().Find("PanelBook/frame/scroll/content")->RectSize().y, 388, 0.5f);

    ASSERT_TRUE(Press("PanelBook/frame/back"));
    EXPECT_EQ(closed, 1);
    book->Popup(nullptr);
    EXPECT_EQ(book->SelectedTab(), 1);
    EXPECT_EQ(book->List().Count(), 11);
    ASSERT_TRUE(Press("PanelBook/frame/back"));
    EXPECT_EQ(closed, 1) << "the new opening has no close action";
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
