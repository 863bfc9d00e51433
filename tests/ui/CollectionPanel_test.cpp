/*
 * Checks how a list panel binds a collection to child views of a root node. BindData reuses the
 * views it has, creates those that are missing and hides the surplus, calling back once per
 * element to fill the view. The fixture's callback writes the element's name and index into the
 * view, so a test can tell which element each view shows. Layout settings are read from the root's
 * fields and decide the positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/CollectionPanel.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// A list root holding the template and one view placed by hand.
class CollectionPanelTest : public ::testing::Test {
  protected:
    UiNodePtr root = std::make_shared<UiNode>("list");
    // Points at a child that root owns, so it is valid as long as root keeps that child.
    UiNode* item = nullptr;
    CollectionPanel list;

    void SetUp() override {
        item = &root->AddChild("item");
        item->Size = {80, 60};
        // The label needs a text component, because the BindNames callback writes to it without
        // checking.
        item->AddChild("label").Text.emplace();
        list.SetTemplate(item);
    }

    std::vector<std::string> Names(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back("e" + std::to_string(i));
        return names;
    }
    void BindNames(int count) {
        list.BindData(Names(count), [](UiNode& view, const std::string& name, int i) {
            view.Name = name;
            view.Find("label")->Text->text = std::to_string(i);
        });
    }
    int ActiveViews() const {
        int n = 0;
        for (const auto& c : root->Children()) n += c->Active() ? 1 : 0;
        return n;
    }
};

TEST_F(CollectionPanelTest, ShrinkingHidesViewsAndGrowingCreatesOnlyTheMissingOnes) {
    BindNames(8);
    ASSERT_EQ(root->Children().size(), 8u);
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(root->Children()[0].get(), item) << "the template is the first view";
    // The addresses are kept to prove later that growing again reuses the same nodes and does not
    // build equal ones.
    std::vector<UiNode*> first;
    for (const auto& c : root->Children()) first.push_back(c.get());

    BindNames(3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(root->Children().size(), 8u) << "views are hidden, never destroyed";
    EXPECT_EQ(ActiveViews(), 3);
    for (int i = 3; i < 8; ++i) EXPECT_FALSE(root->Children()[i]->Active()) << i;

    BindNames(10);
    ASSERT_EQ(root->Children().size(), 10u) << "two new views for ten elements";
    EXPECT_EQ(ActiveViews(), 10);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(root->Children()[i].get(), first[i]) << "reused " << i;
    EXPECT_EQ(root->Children()[9]->Name, "e9");
    EXPECT_EQ(root->Children()[9]->Find("label")->Text->text, "9");
}

TEST_F(CollectionPanelTest, ViewsPlacedInTheLayoutJoinThePool) {
    auto& placed = root->AddChild("placed");
    placed.AddChild("label").Text.emplace();
    BindNames(2);
    // The template and the placed node cover two elements, so nothing is created, and the placed
    // one, as second child, shows e1.
    EXPECT_EQ(root->Children().size(), 2u);
    EXPECT_EQ(placed.Name, "e1");
    // An empty collection hides the template too.
    BindNames(0);
    EXPECT_EQ(ActiveViews(), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(CollectionPanelTest, TwoArgumentCallbackAndAnyCollection) {
    std::vector<std::pair<int, int>> entries{{2101, 3}, {0, 0}};
    std::vector<int> seen;
    list.BindData(entries,
                  [&](UiNode& view, const std::pair<int, int>& e) { seen.push_back(e.first); });
    // The callback may leave out the index, and the {0, 0} entry is still passed on, not skipped.
    EXPECT_EQ(seen, (std::vector<int>{2101, 0}));
}

TEST_F(CollectionPanelTest, LayoutFieldPlacesTheActiveViews) {
    struct Case {
        const char* kind;
        int columns;
        std::vector<Vec2> expected;
    };
    // A step is cell plus spacing: 80 + 10 = 90 across and 60 + 10 = 70 down, with y falling. From
    // origin (10, 5) the second column is at x 100 and the second row at y -65. With two columns
    // the third grid view wraps to (10, -65).
    const std::vector<Case> cases = {
        {"horizontal", 1, {{10, 5}, {100, 5}, {190, 5}}},
        {"vertical", 1, {{10, 5}, {10, -65}, {10, -135}}},
        {"grid", 2, {{10, 5}, {100, 5}, {10, -65}}},
    };
    for (const auto& c : cases) {
        // Set before binding, so that each bind on the same list places its views by the new kind.
        root->FieldsJson = {{"layout",
                             {{"kind", c.kind},
                              {"cell", {80, 60}},
                              {"spacing", {10, 10}},
                              {"origin", {10, 5}},
                              {"columns", c.columns}}}};
        BindNames(3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(root->Children()[i]->Position, c.expected[i]) << c.kind << " view " << i;
        }
    }
}

TEST(CollectionPanel, BindingWithoutTemplateIsAnError) {
    CollectionPanel list;
    EXPECT_THROW(list.BindData(std::vector<int>{1}), std::logic_error);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
