/*
 * Exercises the panel that offers symbols to pick from, as a routine that waits for the player.
 * Show hands the fixture's request to ProcessChoose, and a pick, a skip or a finished video ends
 * the routine with the answer in request.result, where 0 means nothing was taken. A reroll keeps
 * the routine waiting: the callback changes the request's options, then a token is spent and the
 * items on the board react. Controller holds the tokens and the turn's money, and both are read
 * while the offer is open. Frames has to run after an answer before the handle is checked, unless
 * the test taps through Tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Dealer.h"
#include "core/GameController.h"
#include "save/ArchiveManager.h"
#include "ui/PanelChoose.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

constexpr const char* Ignore = "PanelChoose/bkg/ignore";
constexpr const char* Reroll = "PanelChoose/bkg/reroll";

class PanelChooseTest : public PopupFixture {
  protected:
    // These rows go in with the constructor, before Open starts a run on the tables. 1003 has a
    // negative value, rarity 2 and a description with a symbol reference, 1004 is flagged for a
    // video, and 2201 is the item that pays 5 on a reroll.
    PanelChooseTest() {
        tables
            .Symbol(1003, "s1001", -2, nullptr, 1, 2, 20,
                    Json{{"name", "狐狸"}, {"desc", "吃掉<symbol=1001>"}})
            .Symbol(1004, "s1001", 3, nullptr, 1, 1, 20, Json{{"video", 1}})
            .Symbol(2201, "s2008", 5, nullptr, 2, 1, 20);
    }
    void Open(int reroll = 0, std::vector<int> items = {}) {
        // The run is begun before the panel is built; reroll is the number of tokens it starts
        // with and items are what the player holds.
        Begin(OneMark(101, 0, reroll, items), false);
        choose = Build<PanelChoose>("PanelChoose");
    }
    void TearDown() override {
        // The panel is released while the screen and the controller from the base class still
        // exist.
        choose.reset();
        PopupFixture::TearDown();
    }
    // Shows the request; the routine runs until the player answers.
    RoutineHandle Show(std::function<void(DealRequest&)> onReroll = nullptr) {
        // Without a callback a reroll gets one that does nothing, so the routine has something
        // callable in every case.
        if (!onReroll) onReroll = [](DealRequest&) {};
        // The request is the fixture's own object, so what the routine writes into it can be read
        // by the test after the routine has ended.
        return Start(choose->ProcessChoose(request, std::move(onReroll)));
    }
    static DealRequest Marks(std::vector<int> options, bool forced = false) {
        DealRequest q;
        q.symbolType = SymbolType::Mark;
        q.forced = forced;
        // The size is taken before the vector is moved on the next line; afterwards options would
        // no longer hold the count.
        q.optionCount = static_cast<int>(options.size());
        q.options = std::move(options);
        return q;
    }
    std::string Card(int i, const char* child) { return choose->Card(i)->Find(child)->Path(); }

    std::unique_ptr<PanelChoose> choose;
    DealRequest request;
};

TEST_F(PanelChooseTest, TheOfferShowsOneCardPerOptionAndEndsWithThePick) {
    Open();
    EXPECT_FALSE(choose->Root().Active()) << "hidden until an offer comes";
    // With one of the 3 spins used, 2 are left for the task line to show.
    Controller().Turn = 1;
    request = Marks({1001, 1003, 1004});
    auto handle = Show();

    EXPECT_TRUE(choose->Root().Active());
    EXPECT_EQ(Text("PanelChoose/bkg/bar/title"), "选择一个标记");
    EXPECT_EQ(Screen().Find("PanelChoose/bkg")->Image->sprite, "panel_mark");
    EXPECT_EQ(Screen().Find("PanelChoose/bkg/bar")->Image->sprite, "bar_mark");
    EXPECT_EQ(Text("PanelChoose/bkg/task"), "spins 2 goal 5") << "task 101: 3 spins, goal 5";
    EXPECT_EQ(Text("PanelChoose/bkg/empty"), "");
    EXPECT_TRUE(Visible(Ignore));
    EXPECT_FALSE(Visible(Reroll)) << "no reroll token";

    UiNode* fox = choose->Card(1);
    ASSERT_NE(fox, nullptr);
    // There is one card per option, so with three options index 3 is past the end and gives null
    // instead of a leftover card.
    EXPECT_EQ(choose->Card(3), nullptr);
    EXPECT_EQ(fox->Find("name")->Text->text, "狐狸");
    EXPECT_EQ(fox->Find("icon")->Image->sprite, "1003");
    EXPECT_EQ(fox->Find("b/rare")->Image->sprite, "rare2");
    EXPECT_EQ(fox->Find("b/coin/product")->Text->text, "-2");
    // Positive values get an explicit plus, while negative ones just keep their minus.
    EXPECT_EQ(choose->Card(0)->Find("b/coin/product")->Text->text, "+1");
    EXPECT_TRUE(fox->Find("b/coin")->Active()) << "marks show their coins";
    // The symbol reference in the table's description has to arrive as a sprite tag the rich text
    // can draw.
    EXPECT_EQ(fox->Find("desc")->Rich->markup, "吃掉 <sprite name=\"1001\">");
    EXPECT_TRUE(fox->Find("bt1")->Active());
    EXPECT_FALSE(fox->Find("bt2")->Active());

    ASSERT_TRUE(PressNode(*fox->Find("bt1")));
    // The press records the answer; the frame lets the waiting routine resume, hide the panel and
    // finish.
    Frames();
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(request.result, 1003);
    EXPECT_FALSE(choose->Root().Active());
    // The panel must let go of the request once the offer is over, since the request belongs to
    // the caller.
    EXPECT_EQ(choose->Request(), nullptr);
}

TEST_F(PanelChooseTest, TheOfferStepsAsideForTheBoardAndThePackageAndComesBackTheSame) {
    Open();
    request = Marks({1001, 1003, 1004});
    auto handle = Show();
    UiNode& cell = *SlotMachine().Slots().front().transf;
    UiNode& package = *Screen().Find("PanelCoin/bottom/package");
    EXPECT_FALSE(IsUncovered(Screen(), package)) << "the offer covers the bar";

    // Peeking hides the background with its cards but not the whole panel: the back button is part
    // of it, and the routine goes on waiting.
    ASSERT_TRUE(Press("PanelChoose/peek"));
    EXPECT_FALSE(Visible("PanelChoose/bkg"));
    EXPECT_TRUE(IsUncovered(Screen(), package)) << "the package can be opened";
    EXPECT_TRUE(IsUncovered(Screen(), cell)) << "and the board looked at";
    EXPECT_TRUE(Visible("PanelChoose/back"));
    Frames();
    EXPECT_FALSE(handle.Done()) << "the offer waits";

    ASSERT_TRUE(Press("PanelChoose/back"));
    EXPECT_TRUE(Visible("PanelChoose/bkg"));
    EXPECT_FALSE(Visible("PanelChoose/back"));
    EXPECT_FALSE(IsUncovered(Screen(), package));
    EXPECT_EQ(choose->Card(1)->Find("icon")->Image->sprite, "1003") << "the same options";
    // A pick after the return must work as if the offer had not been put aside, so the middle card
    // still answers 1003.
    ASSERT_TRUE(PressNode(*choose->Card(1)->Find("bt1")));
    Frames();
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(request.result, 1003);
}

TEST_F(PanelChooseTest, SkippingEndsWithNoResult) {
    Open();
    request = Marks({1001, 1003});
    auto handle = Show();
    ASSERT_TRUE(Press(Ignore));
    Frames();
    EXPECT_TRUE(handle.Done());
    // Zero is the answer for no pick, and the routine ends just as it does after a choice.
    EXPECT_EQ(request.result, 0);
    EXPECT_FALSE(choose->Root().Active());
}

TEST_F(PanelChooseTest, SkipAndRerollFollowTheOfferTheTokensAndTheType) {
    // Skip is there when the offer is not forced, and also on a forced offer with nothing in it,
    // where the player would otherwise be stuck. Reroll needs a token and an offer of marks: 2
    // tokens show it there, while 5 do not for items or essences.
    struct Case {
        SymbolType type;
        bool forced;
        std::vector<int> options;
        int tokens;
        bool skip, reroll;
        const char* title;
        const char* empty;
        const char* bkg;
    };
    const Case cases[] = {
        {SymbolType::Mark,
         true,
         {1001, 1003, 1001},
         0,
         false,
         false,
         "选择一个标记",
         "",
         "panel_mark"},
        {SymbolType::Mark, true, {}, 0, true, false, "选择一个标记", "没有标记", "panel_mark"},
        {SymbolType::Mark, true, {}, 2, true, true, "选择一个标记", "没有标记", "panel_mark"},
        {SymbolType::Mark, false, {1001}, 2, true, true, "选择一个标记", "", "panel_mark"},
        {SymbolType::Item, false, {2201}, 5, true, false, "选择一个道具", "", "panel_item"},
        {SymbolType::Item, true, {}, 5, true, false, "选择一个道具", "没有道具", "panel_item"},
        {SymbolType::Essence,
         false,
         {},
         5,
         true,
         false,
         "选择一个精华",
         "没有精华",
         "panel_essence"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " forced "
                                          << c.forced << " options " << c.options.size());
        // Set before Show, because the buttons are decided when the offer is bound.
        Controller().TokenReroll = c.tokens;
        request = Marks(c.options, c.forced);
        request.symbolType = c.type;
        request.optionCount = 3;  // what the dealer asked for, whatever it found
        auto handle = Show();
        EXPECT_EQ(Visible(Ignore), c.skip);
        EXPECT_EQ(Visible(Reroll), c.reroll);
        if (c.reroll) {
            EXPECT_EQ(Text("PanelChoose/bkg/reroll/text"), "reroll 2");
        }
        EXPECT_EQ(Text("PanelChoose/bkg/bar/title"), c.title);
        EXPECT_EQ(Text("PanelChoose/bkg/empty"), c.empty);
        EXPECT_EQ(Screen().Find("PanelChoose/bkg")->Image->sprite, c.bkg);
        EXPECT_EQ(choose->Card(0) != nullptr, !c.options.empty());
        // Called directly and not through the button, which the forced case hides. The routine has
        // to end here, as the next case reuses the same request.
        choose->OnIgnore();
        Frames();
        EXPECT_TRUE(handle.Done());
    }
}

TEST_F(PanelChooseTest, TheButtonRowIsCentredOnTheButtonsShown) {
    Open();
    // Measured from the background, so the test does not depend on the size of the screen.
    const float middle = CentreX("PanelChoose/bkg");
    Controller().TokenReroll = 0;
    request = Marks({1001});
    auto handle = Show();
    EXPECT_FALSE(Visible(Reroll));
    EXPECT_NEAR(CentreX(Ignore), middle, 0.5f) << "a lone skip sits in the middle";
    choose->OnIgnore();
    Frames();

    Controller().TokenReroll = 1;
    request = Marks({1001});
    handle = Show();
    EXPECT_LT(CentreX(Reroll), CentreX(Ignore));
    // If the row as a whole is centred, the mean of the two centres is its middle when both
    // buttons are equally wide. A difference of d in width moves the mean by d/4, so the tolerance
    // of 0.5 allows for up to 2.
    EXPECT_NEAR((CentreX(Reroll) + CentreX(Ignore)) / 2, middle, 0.5f);
}

TEST_F(PanelChooseTest, EveryButtonClicksAndRerollHasItsOwnSound) {
    Open(1);
    InitAudio();
    request = Marks({1001, 1003});
    auto handle = Show();
    // Cleared after the offer is up, so that only sounds caused by the tap are counted.
    Audio().ClearCalls();
    Tap(*choose->Card(0)->Find("bt1"));
    EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"click"});
    EXPECT_TRUE(handle.Done());

    Controller().TokenReroll = 1;
    request = Marks({1001, 1003});
    handle = Show();
    Audio().ClearCalls();
    Tap(Reroll);
    Tap(Ignore);
    // The whole list is compared, which also shows that the reroll button does not play the common
    // click on top of its own sound.
    EXPECT_EQ(Audio().PlayedClips(), (std::vector<std::string>{"reroll", "click"}));
}

TEST_F(PanelChooseTest, AnItemCardHidesItsCoins) {
    Open();
    request = Marks({2201});
    // Marks builds the request as an offer of marks, so the type is changed before Show. 2201 does
    // have a value in the table; the card leaves it out because of the type.
    request.symbolType = SymbolType::Item;
    Show();
    EXPECT_FALSE(choose->Card(0)->Find("b/coin")->Active());
}

TEST_F(PanelChooseTest, RerollingSpendsATokenAfterTheDealerThenLetsTheBoardReact) {
    // One token and the paying item: the turn's money moves from 0 to 5 only when the item has
    // reacted, which makes the order visible in numbers.
    Open(1, {2201});
    request = Marks({1001, 1001, 1001});
    std::vector<std::string> order;
    auto handle = Show([&](DealRequest& r) {
        // The dealer runs first: the token is not spent yet and no symbol has reacted.
        order.push_back("dealer tokens=" + std::to_string(Controller().TokenReroll) +
                        " turnMoney=" + std::to_string(static_cast<int>(Controller().TurnMoney)));
        // Same address, so the callback works on the request being shown and not on a copy. New
        // options would otherwise not reach the cards.
        EXPECT_EQ(&r, &request);
        // The real dealer runs for its effects, then fixed options replace what it dealt, so that
        // the name on the card can be predicted.
        Dealer::Instance().OnReroll(r);
        r.options = std::vector<int>{1003, 1003, 1003};
    });
    ASSERT_TRUE(Visible(Reroll));
    EXPECT_EQ(Text("PanelChoose/bkg/reroll/text"), "reroll 1");

    ASSERT_TRUE(Press(Reroll));
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "dealer tokens=1 turnMoney=0");
    EXPECT_EQ(Controller().TokenReroll, 0);
    EXPECT_DOUBLE_EQ(Controller().TurnMoney, 5) << "the reroll item paid after the dealer";
    EXPECT_FALSE(Visible(Reroll)) << "no token left";
    EXPECT_EQ(choose->Card(0)->Find("name")->Text->text, "狐狸") << "the new options show";
    EXPECT_FALSE(handle.Done()) << "a reroll answers nothing";
    // The button is hidden with the last token, so a second press finds nothing to press and the
    // count cannot drop to -1.
    EXPECT_FALSE(Press(Reroll));
    EXPECT_EQ(Controller().TokenReroll, 0);
}

TEST_F(PanelChooseTest, ARerollIsSavedWithItsTokenSpent) {
    Open(1, {2201});
    request = Marks({1001, 1001, 1001});
    Show([](DealRequest& r) { Dealer::Instance().OnReroll(r); });
    // What each save holds: a game stopped now comes back from the last one.
    std::vector<std::string> saves;
    // The observer notes the controller's state at the moment of every save, so the list shows
    // what a resumed game would find at that point.
    ArchiveManager::SetSaveObserver([&] {
        saves.push_back("tokens=" + std::to_string(Controller().TokenReroll) +
                        " turnMoney=" + std::to_string(static_cast<int>(Controller().TurnMoney)));
    });
    ASSERT_TRUE(Press(Reroll));
    // Removed before the body ends, because the observer refers to the local list and is not tied
    // to this test.
    ArchiveManager::SetSaveObserver(nullptr);
    // The number of saves is left open. What counts is the first and, above all, the last, which
    // must hold both the spent token and the payment.
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.front(), "tokens=1 turnMoney=0") << "the dealer's save, with the new offer";
    EXPECT_EQ(saves.back(), "tokens=0 turnMoney=5") << "the token spent and the item paid";
}

TEST_F(PanelChooseTest, TheRealDealerBuildsFreshOptionsIntoTheSameRequest) {
    // Two tokens, so that one is left after the reroll and the button still has a text to check.
    Open(2);
    request = Marks({1003, 1003, 1003});
    Show([](DealRequest& r) { Dealer::Instance().OnReroll(r); });
    ASSERT_TRUE(Press(Reroll));
    ASSERT_TRUE(request.options.has_value());
    // Three, because the dealer fills the option count that Marks took from the first offer.
    EXPECT_EQ(request.options->size(), 3u);
    // What the dealer picks is not fixed here, so the card is compared with the request and not
    // with a known id.
    EXPECT_EQ(choose->Card(2)->Find("icon")->Image->sprite, std::to_string((*request.options)[2]));
    EXPECT_EQ(Text("PanelChoose/bkg/reroll/text"), "reroll 1");
}

TEST_F(PanelChooseTest, AVideoCardPicksOnlyAfterASuccessfulVideo) {
    Open();
    // Holds the answer to a video back until AnswerVideo, so the failure and the success can be
    // told apart.
    HoldVideos();
    request = Marks({1001, 1004});
    auto handle = Show();
    UiNode* video = choose->Card(1);
    // A card shows one of two buttons: bt1 picks at once, bt2 goes through the video first.
    EXPECT_FALSE(video->Find("bt1")->Active());
    EXPECT_TRUE(video->Find("bt2")->Active());

    ASSERT_TRUE(PressNode(*video->Find("bt2")));
    EXPECT_EQ(AdManager::Instance().Requests(), std::vector<std::string>{"pick3in1"});
    AnswerVideo(false);
    // Several frames pass, to give a routine that wrongly took the failure for an answer the time
    // to end.
    Frames(3);
    EXPECT_FALSE(handle.Done()) << "a failed video leaves the offer open";
    EXPECT_EQ(request.result, 0);

    // After the failure the same button has to work again, with no new offer needed.
    ASSERT_TRUE(PressNode(*video->Find("bt2")));
    AnswerVideo(true);
    Frames();
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(request.result, 1004);
}

TEST_F(PanelChooseTest, TheStandInVideoSucceedsAtOnce) {
    Open();
    request = Marks({1004});
    // No HoldVideos here, so the video is answered without any help from the test, and one press
    // followed by a frame must be enough.
    auto handle = Show();
    ASSERT_TRUE(PressNode(*choose->Card(0)->Find("bt2")));
    Frames();
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(request.result, 1004);
}

TEST_F(PanelChooseTest, PressingACardOpensItsDetailAndKeepsTheOffer) {
    Open();
    request = Marks({1001, 1003});
    auto handle = Show();
    // The press goes to the card itself and not to bt1, so it may neither answer the request nor
    // close the panel.
    ASSERT_TRUE(PressNode(*choose->Card(1)));
    Frames(2);
    EXPECT_FALSE(handle.Done());
    EXPECT_TRUE(choose->Root().Active());
    EXPECT_EQ(request.result, 0);
}

TEST_F(PanelChooseTest, ABindReusesTheCardsAndRebindsTheirButtons) {
    Open();
    request = Marks({1001, 1003, 1004});
    Show();
    // Three cards shrink to one in place. The first card held 1001 and now has to stand for 1003,
    // while the other two must no longer be reported.
    request.options = std::vector<int>{1003};
    choose->UpdatePanel();
    EXPECT_EQ(choose->Card(1), nullptr);
    UiNode* first = choose->Card(0);
    EXPECT_TRUE(first->Find("bt1")->Active()) << "the former video card's buttons swap back";
    // Exactly one handler: had the earlier binding stayed, a single press would also act for the
    // option shown before.
    EXPECT_EQ(first->Find("bt1")->Button->HandlerCount(), 1u);
    ASSERT_TRUE(PressNode(*first->Find("bt1")));
    // No frame has passed, so the result is written by the press itself and does not wait for the
    // routine.
    EXPECT_EQ(request.result, 1003);
}

TEST_F(PanelChooseTest, TheTutorialSettersReplaceTheOptions) {
    Open();
    request = Marks({1001, 1001, 1001});
    // The offer has to be up first, because the setters write into the request the panel is
    // showing.
    Show();
    choose->SetTutorialStep3Options();
    EXPECT_EQ(*request.options, (std::vector<int>{1001, 1004, 1002}));
    // The second setter replaces the options outright. The two sets differ in the middle card
    // alone, 1004 against 1003.
    choose->SetTutorialStep6Options();
    EXPECT_EQ(*request.options, (std::vector<int>{1001, 1003, 1002}));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
