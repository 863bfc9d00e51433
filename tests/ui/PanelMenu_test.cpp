/*
 * Drives the title menu and its level choice through a launched app, from a stored save to what
 * the pages show. StoreArchive has to come before Launch, because the menu takes the unlocked
 * levels and the last level from the save when it starts. Tests then open the choice with the
 * start button, or find it already open after a win, and read names, pictures, markers and page
 * controls from the tree. Levels in the save count from 1, while page indices count from 0.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ui/MenuFixture.h"
#include "ui/PanelLogin.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// The level choice over the game's own four levels: 阿绒, 白霜, 墨尾, 青岚.
class PanelMenuTest : public MenuFixture {
  protected:
    // A failed ASSERT leaves only this helper, so the calling test runs on and its later checks
    // may fail as well.
    void OpenChoice() {
        ASSERT_TRUE(Press(std::string(Menu) + "title/buttons/start"));
        ASSERT_TRUE(Visible(std::string(Menu) + "levels"));
    }
    // Judged by whether the page's start button is shown, not by the save, so it tests what a
    // player could press.
    bool Unlocked(int k) { return PageNode(k, "bt").Active(); }
    // Counts only active children, so a page that exists but is hidden does not add to the number.
    int Pages() {
        int n = 0;
        for (const auto& child : app->Find(std::string(Levels) + "view/content")->Children())
            if (child->Active()) ++n;
        return n;
    }
    // One flag for each of the game's four levels, in page order, so a test compares all markers
    // at once and also catches a marker on the wrong page.
    std::vector<bool> NewMarks() {
        std::vector<bool> marks;
        for (int k = 0; k < 4; ++k) marks.push_back(PageNode(k, "new").Active());
        return marks;
    }
};

TEST_F(PanelMenuTest, AFreshInstallShowsOnlyTheFirstLevelOpen) {
    Launch();
    EXPECT_FALSE(Visible(std::string(Menu) + "levels"));
    OpenChoice();
    ASSERT_EQ(Pages(), 4);
    EXPECT_EQ(MenuPanel().CentredPage(), 0);
    EXPECT_EQ(NewMarks(), std::vector<bool>(4, false));

    EXPECT_TRUE(Unlocked(0));
    EXPECT_EQ(PageText(0, "name"), "阿绒");
    EXPECT_EQ(PageNode(0, "head").Image->sprite, "head_1");
    EXPECT_EQ(PageText(0, "height"), "身高：152cm");
    EXPECT_EQ(PageText(0, "weight"), "体重：41kg");
    EXPECT_EQ(PageText(0, "3d"), "三围：78/56/80");
    EXPECT_NE(PageNode(0, "desc").Rich->markup.find("sprite"), std::string::npos)
        << "the talent's symbol is drawn inline: " << PageNode(0, "desc").Rich->markup;
    EXPECT_EQ(PageText(0, "bt/text"), "开始挑战");

    // Locked pages hide the name and figures and use a dark picture. Pictures count from 1, so
    // page 1 expects dark_2.
    for (int k = 1; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Unlocked(k));
        EXPECT_EQ(PageText(k, "name"), "??");
        EXPECT_EQ(PageNode(k, "head").Image->sprite, "dark_" + std::to_string(k + 1));
        EXPECT_EQ(PageText(k, "height"), "身高：???cm");
        EXPECT_EQ(PageText(k, "weight"), "体重：??kg");
        // The question marks are escaped because two of them before a slash form a trigraph, which
        // older C++ modes turn into a backslash.
        EXPECT_EQ(PageText(k, "3d"), "三围：\?\?/\?\?/\?\?");
        EXPECT_EQ(PageNode(k, "desc").Rich->markup, "");
    }
}

TEST_F(PanelMenuTest, AfterAWinThatUnlockedLevel3TheChoiceOpensOnIt) {
    // With level at -1 the choice opens without a press and centres the newest unlocked level:
    // level 3 is page 2, and only that page carries the new marker.
    StoreArchive([](auto& ar) {
        ar.level = -1;
        ar.unlockLevels = {1, 2, 3};
    });
    Launch();
    ASSERT_TRUE(Visible(std::string(Menu) + "levels")) << "opened by itself";
    EXPECT_EQ(MenuPanel().CentredPage(), 2);
    EXPECT_EQ(NewMarks(), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(Unlocked(0) && Unlocked(1) && Unlocked(2));
    EXPECT_FALSE(Unlocked(3));
    EXPECT_EQ(PageText(2, "name"), "墨尾");
}

TEST_F(PanelMenuTest, TheChosenLevelIsCentredWithoutANewMarker) {
    // A save with a chosen level keeps the title screen up, and the choice later centres that
    // level: level 2 is page 1.
    StoreArchive([](auto& ar) {
        ar.level = 2;
        ar.unlockLevels = {1, 2};
    });
    Launch();
    EXPECT_FALSE(Visible(std::string(Menu) + "levels"));
    OpenChoice();
    EXPECT_EQ(MenuPanel().CentredPage(), 1);
    EXPECT_EQ(NewMarks(), std::vector<bool>(4, false));
}

TEST_F(PanelMenuTest, ALockedNameShowsOneQuestionMarkPerCharacter) {
    // A copy of the game's tables whose last character has a four-character name.
    fs::path tables = dir / "tables";
    // The tables are copied into the test's own folder, so the edit below leaves the game's files
    // alone.
    fs::copy(GameTables::DefaultTablesDir(), tables);
    auto levels = nlohmann::ordered_json::parse(std::ifstream(tables / "level.json"));
    levels["Table"][3]["gName"] = "青岚星使";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tables are loaded from it. Loading in turn has to precede Launch.
    std::ofstream(tables / "level.json") << levels.dump();
    GameTables::Instance().LoadFromDirectory(tables);

    Launch();
    OpenChoice();
    // The name has four characters but twelve bytes in UTF-8, so masking by bytes would give
    // twelve marks.
    EXPECT_EQ(PageText(3, "name"), "????");
    EXPECT_FALSE(Unlocked(3));
}

TEST_F(PanelMenuTest, OpeningAgainKeepsOnePagePerLevel) {
    Launch();
    // Three rounds of opening and closing would show pages piling up, both in the tree and in the
    // panel's own list.
    for (int i = 0; i < 3; ++i) {
        OpenChoice();
        EXPECT_EQ(Pages(), 4);
        EXPECT_EQ(MenuPanel().Pages().size(), 4u);
        ASSERT_TRUE(Press(std::string(Levels) + "top/back"));
        EXPECT_FALSE(Visible(std::string(Menu) + "levels"));
    }
}

TEST_F(PanelMenuTest, ThePageControlsHideAtTheEnds) {
    StoreArchive([](auto& ar) { ar.unlockLevels = {1, 2, 3, 4}; });
    Launch();
    OpenChoice();
    const std::string prev = std::string(Levels) + "prev", next = std::string(Levels) + "next";
    EXPECT_FALSE(Visible(prev));
    EXPECT_TRUE(Visible(next));
    // Three presses lead from page 0 to page 3, the last one; the back control is there from the
    // first press on.
    for (int k = 1; k < 4; ++k) {
        ASSERT_TRUE(Press(next));
        EXPECT_EQ(MenuPanel().CentredPage(), k);
        EXPECT_TRUE(Visible(prev));
    }
    EXPECT_FALSE(Visible(next));
    ASSERT_TRUE(Press(prev));
    EXPECT_TRUE(Visible(next));
    EXPECT_EQ(MenuPanel().CentredPage(), 2);
}

TEST_F(PanelMenuTest, TheCardsBehindTheLogoShowTheCharactersOfOpenedLevels) {
    const std::string cards = std::string(Menu) + "title/cards/";
    auto sprites = [&] {
        std::vector<std::string> out;
        for (const char* place : {"front", "left", "right"})
            out.push_back(app->Find(cards + place)->Image->sprite);
        return out;
    };
    Launch();
    EXPECT_EQ(sprites(), (std::vector<std::string>{"head_1", "dark_2", "dark_3"}));
    // The save changes between two launches, and the second launch has to redraw the cards from
    // it: only the left card turns from dark_2 to head_2.
    StoreArchive([](auto& ar) { ar.unlockLevels = {1, 2}; });
    Launch();
    EXPECT_EQ(sprites(), (std::vector<std::string>{"head_1", "head_2", "dark_3"}))
        << "白霜 stood there dark after her level was opened";
}

TEST_F(PanelMenuTest, ThePresetGuestAccountOpensEveryLevel) {
    // The shipped settings' preset account, as its login leaves it.
    PanelLogin::SetNativeAccount("guest_fennicrest_qa");
    ASSERT_TRUE(PanelLogin::Shigmma());
    Launch();
    OpenChoice();
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(Unlocked(k)) << k;
    EXPECT_EQ(PageText(3, "name"), "青岚");
}

TEST_F(PanelMenuTest, ASwipeTurnsThePageAndTheControlsFollow) {
    StoreArchive([](auto& ar) { ar.unlockLevels = {1, 2}; });
    Launch();
    OpenChoice();
    auto view = app->Find(std::string(Levels) + "view")->WorldRect();
    const float y = view.y + view.h / 2;
    // The drag runs over 60% of the view's width, from right to left, which turns to the next
    // page; the steps after it let the view come to rest.
    app->Drag({view.x + view.w * 0.8f, y}, {view.x + view.w * 0.2f, y});
    app->Step(30);
    EXPECT_EQ(MenuPanel().CentredPage(), 1);
    EXPECT_TRUE(Visible(std::string(Levels) + "prev"));
    EXPECT_TRUE(Visible(std::string(Levels) + "next"));
    app->Drag({view.x + view.w * 0.2f, y}, {view.x + view.w * 0.8f, y});
    app->Step(30);
    EXPECT_EQ(MenuPanel().CentredPage(), 0);
    EXPECT_FALSE(Visible(std::string(Levels) + "prev"));
}

TEST_F(PanelMenuTest, EscapeClosesTheLevelChoice) {
    Launch();
    OpenChoice();
    app->PressEscape();
    EXPECT_FALSE(Visible(std::string(Menu) + "levels"));
    EXPECT_EQ(SceneName(), MenuScene::SceneName);
}

TEST_F(PanelMenuTest, ButtonsClickUnderTheFinger) {
    StoreArchive([](auto& ar) { ar.unlockLevels = {1, 2}; });
    Launch();
    // Sends a real tap to the middle of the node, so hit testing is covered too. Only clips added
    // since the tap count, so an earlier click cannot make it pass.
    auto tap = [&](UiNode& node) {
        auto r = node.WorldRect();
        const size_t before = app->Audio().PlayedClips().size();
        app->Tap({r.x + r.w / 2, r.y + r.h / 2});
        const auto clips = app->Audio().PlayedClips();
        return std::find(clips.begin() + static_cast<long>(before), clips.end(), "click") !=
               clips.end();
    };
    EXPECT_TRUE(tap(MenuPanel().StartButton()));
    ASSERT_TRUE(Visible(std::string(Menu) + "levels"));
    EXPECT_TRUE(tap(MenuPanel().NextButton()));
    // The centred page is already the new one while the view is still moving, so the steps below
    // have to pass before a tap can land on that page's button.
    EXPECT_EQ(MenuPanel().CentredPage(), 1);
    app->Step(30);  // the view eases onto the page
    // A page made from the template clicks as well.
    EXPECT_TRUE(tap(PageNode(1, "bt")));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
