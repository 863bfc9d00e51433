/*
 * Checks the node tree that the UI is built from: looking up and moving children, the active flag,
 * cloning, and the geometry that turns anchors, pivot, size, scale and rotation into screen
 * rectangles. Most tests hang a few nodes under a root that fills the screen and compare pointers
 * or rects. Rects have their origin at the bottom left with y pointing up, on a screen of 720 by
 * 1280, which the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {
namespace {

using enginetest::AddBox;

// A full-screen root like a scene's.
UiNodePtr MakeScreenRoot() {
    auto root = std::make_shared<UiNode>("root");
    root->AnchorMin = {0, 0};
    root->AnchorMax = {1, 1};
    // Size is added to the span between the anchors, so zero size with anchors from 0 to 1 fills
    // the whole screen.
    root->Size = {0, 0};
    return root;
}

TEST(UiNodePaths, FindWalksNamesAndMissesCleanly) {
    auto root = MakeScreenRoot();
    UiNode& b = root->AddChild("b");
    UiNode& coin = b.AddChild("coin");
    UiNode& product = coin.AddChild("product");
    // Shares its name with the first coin, so Find cannot reach it by path and the test keeps the
    // reference.
    UiNode& secondCoin = b.AddChild("coin");

    EXPECT_EQ(root->Find("b/coin/product"), &product);
    EXPECT_EQ(root->Find("b/coin"), &coin) << "the first child of a name wins";
    EXPECT_EQ(b.Find("coin/product"), &product) << "relative to the node";
    EXPECT_EQ(root->Find("/b//coin/"), &coin) << "empty segments are skipped";
    EXPECT_EQ(root->Find(""), root.get());
    EXPECT_EQ(root->Find("b/nothing"), nullptr);
    EXPECT_EQ(root->Find("b/coin/product/deeper"), nullptr);
    EXPECT_EQ(root->FindDescendant("product"), &product);
    // Path starts with the root's own name, while Find expects a path relative to the node it is
    // called on; the one cannot be passed straight to the other.
    EXPECT_EQ(product.Path(), "root/b/coin/product");
    EXPECT_EQ(secondCoin.SiblingIndex(), 1);
}

TEST(UiNodePaths, AddChildTakesANodeFromItsFormerParent) {
    auto root = MakeScreenRoot();
    UiNode& a = root->AddChild("a");
    UiNode& b = root->AddChild("b");
    auto moving = std::make_shared<UiNode>("m");
    a.AddChild(moving);
    // The node has to leave a before it joins b, or two parents would list it while Parent() names
    // one.
    b.AddChild(moving);
    EXPECT_TRUE(a.Children().empty());
    ASSERT_EQ(b.Children().size(), 1u);
    EXPECT_EQ(moving->Parent(), &b);

    UiNode& c = root->AddChild("c");
    // The order a, b, c becomes b, c, a here, and then c, b, a when c moves to the front.
    a.SetAsLastSibling();
    EXPECT_EQ(root->Children().back().get(), &a);
    c.SetAsFirstSibling();
    EXPECT_EQ(root->Children().front().get(), &c);

    root->RemoveChild(b);
    EXPECT_EQ(root->Find("b"), nullptr);
    EXPECT_EQ(moving->Parent(), &b) << "a removed subtree stays whole";
    root->DestroyChildren();
    EXPECT_TRUE(root->Children().empty());
}

TEST(UiNodePaths, ActiveInHierarchyNeedsEveryAncestor) {
    auto root = MakeScreenRoot();
    UiNode& panel = root->AddChild("panel");
    UiNode& button = panel.AddChild("button");
    EXPECT_TRUE(button.ActiveInHierarchy());
    // Hiding the panel does not touch the button's own flag, so a button that was hidden by itself
    // stays distinguishable from one under a hidden panel.
    panel.SetActive(false);
    EXPECT_TRUE(button.Active());
    EXPECT_FALSE(button.ActiveInHierarchy());
}

TEST(UiNodePaths, CloneIsDeepAndDropsHandlers) {
    auto root = MakeScreenRoot();
    UiNode& cell = root->AddChild("cell");
    cell.Position = {5, 6};
    cell.Button.emplace();
    cell.Button->interactable = false;
    int presses = 0;
    // Handlers stay with the original, so whoever clones a node has to add handlers to the copy.
    cell.Button->AddHandler([&] { ++presses; });
    cell.Animator.emplace();
    // A trigger set before cloning must not leave the copy playing.
    cell.Animator->SetTrigger("shake");
    cell.FieldsJson = {{"_spinSpeed", 20}};
    UiNode& icon = cell.AddChild("icon");
    icon.Image = UiImage{"1001"};
    icon.SetActive(false);

    auto copy = cell.Clone();
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->Position, (Vec2{5, 6}));
    ASSERT_TRUE(copy->Button);
    EXPECT_FALSE(copy->Button->interactable);
    EXPECT_EQ(copy->Button->HandlerCount(), 0u);
    EXPECT_FALSE(copy->Animator->Playing());
    EXPECT_EQ(copy->Field("_spinSpeed")->get<int>(), 20);
    UiNode* copiedIcon = copy->Find("icon");
    ASSERT_NE(copiedIcon, nullptr);
    EXPECT_NE(copiedIcon, &icon);
    EXPECT_EQ(copiedIcon->Parent(), copy.get());
    EXPECT_EQ(copiedIcon->Image->sprite, "1001");
    EXPECT_FALSE(copiedIcon->Active());

    // Changing the copy must leave the original alone, which shows that the image is copied and
    // not shared.
    copiedIcon->Image->sprite = "1002";
    EXPECT_EQ(icon.Image->sprite, "1001");
}

struct RectCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size, scale;
    float rotation;
    UiNode::Rect expected;
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.what;
}

class UiNodeRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(UiNodeRects, WorldRectFollowsAnchorsPivotAndScale) {
    const RectCase& c = GetParam();
    auto root = MakeScreenRoot();
    UiNode& n = root->AddChild("n");
    n.AnchorMin = c.anchorMin;
    n.AnchorMax = c.anchorMax;
    n.Pivot = c.pivot;
    n.Position = c.pos;
    n.Size = c.size;
    n.Scale = c.scale;
    n.Rotation = c.rotation;
    const auto r = n.WorldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
    EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.what;
    EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.what;
}

// Centred: the pivot lands on (360, 640) and half the size comes off, giving 310 and 615.
// Top-right: 720 - 10 - 100 = 610 and 1280 - 20 - 50 = 1210. Stretched: 720 - 40 = 680 wide, which
// leaves 20 on either side. Scaling keeps the pivot fixed, so about the centre the left edge is
// 360 - 100 = 260, but about the corner it stays at 360. Turned: the surrounding box swaps width
// and height and starts at 360 - 25 and 640 - 50.
INSTANTIATE_TEST_SUITE_P(
    Anchors, UiNodeRects,
    ::testing::Values(
        RectCase{"centred",
                 {.5f, .5f},
                 {.5f, .5f},
                 {.5f, .5f},
                 {0, 0},
                 {100, 50},
                 {1, 1},
                 0,
                 {310, 615, 100, 50}},
        RectCase{"bottom-left corner",
                 {0, 0},
                 {0, 0},
                 {0, 0},
                 {10, 20},
                 {100, 50},
                 {1, 1},
                 0,
                 {10, 20, 100, 50}},
        RectCase{"top-right corner",
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {-10, -20},
                 {100, 50},
                 {1, 1},
                 0,
                 {610, 1210, 100, 50}},
        RectCase{"stretched with a 20 inset",
                 {0, 0},
                 {1, 1},
                 {.5f, .5f},
                 {0, 0},
                 {-40, -40},
                 {1, 1},
                 0,
                 {20, 20, 680, 1240}},
        RectCase{
            "top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}, {1, 1}, 0, {0, 1180, 720, 100}},
        RectCase{"scaled about its centre",
                 {.5f, .5f},
                 {.5f, .5f},
                 {.5f, .5f},
                 {0, 0},
                 {100, 50},
                 {2, 2},
                 0,
                 {260, 590, 200, 100}},
        RectCase{"scaled about its corner",
                 {.5f, .5f},
                 {.5f, .5f},
                 {0, 0},
                 {0, 0},
                 {100, 50},
                 {2, 2},
                 0,
                 {360, 640, 200, 100}},
        RectCase{"turned a quarter",
                 {.5f, .5f},
                 {.5f, .5f},
                 {.5f, .5f},
                 {0, 0},
                 {100, 50},
                 {1, 1},
                 90,
                 {335, 590, 50, 100}}));

TEST(UiNodeTransforms, NestedRectsComposeAndPointsRoundTrip) {
    auto root = MakeScreenRoot();
    UiNode& parent = root->AddChild("parent");
    parent.AnchorMin = parent.AnchorMax = parent.Pivot = {0, 0};
    parent.Position = {100, 100};
    parent.Size = {200, 200};
    parent.Scale = {0.5f, 0.5f};
    UiNode& child = parent.AddChild("child");
    child.AnchorMin = child.AnchorMax = child.Pivot = {1, 1};
    child.Size = {50, 50};

    // The parent's 200 units at scale 0.5 cover 100 to 200 on screen. The child hangs from that
    // box's top-right corner and inherits the scale, so its 50 becomes 25 and it starts at 200 -
    // 25 = 175.
    const auto r = child.WorldRect();
    EXPECT_NEAR(r.x, 175, 1e-3);
    EXPECT_NEAR(r.y, 175, 1e-3);
    EXPECT_NEAR(r.w, 25, 1e-3);
    EXPECT_NEAR(r.h, 25, 1e-3);

    // The pivot is the local origin.
    const Vec2 corner = child.LocalToWorld({0, 0});
    EXPECT_NEAR(corner.x, 200, 1e-3);
    EXPECT_NEAR(corner.y, 200, 1e-3);

    parent.Rotation = 30;
    // An off-axis point under a parent that is both turned and scaled shows that WorldToLocal
    // undoes the ancestors' transforms too.
    const Vec2 p{-12, 7};
    const Vec2 back = child.WorldToLocal(child.LocalToWorld(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
}

TEST(UiNodeTransforms, StretchedSizeAddsToTheAnchorSpan) {
    auto root = MakeScreenRoot();
    UiNode& band = AddBox(*root, "band", {}, {-100, 40});
    band.AnchorMin = {0, 0.5f};
    band.AnchorMax = {1, 0.5f};
    // The anchors span 720 across and nothing upwards, so the result is 720 - 100 by 0 + 40.
    EXPECT_EQ(band.RectSize(), (Vec2{620, 40}));
}

}  // namespace
}  // namespace com::ostrune::fennicrest
