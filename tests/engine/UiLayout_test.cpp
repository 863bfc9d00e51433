/*
 * Checks that layout JSON becomes a tree of UiNode objects and that a bad layout is refused with a
 * useful message. The first tests build trees from JSON in memory and look nodes up by path,
 * covering stated values, defaults and clones. The parameterised cases each hold one mistake and
 * the words the LayoutError must contain. The last fixture goes through LoadLayout with files on
 * disk, where missing, damaged and odd files must end in the same exception type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/UiLayout.h"
#include "support/OddFiles.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

using Json = nlohmann::ordered_json;

TEST(UiLayout, ReadsEveryPartOfANode) {
    const auto tree = Json::parse(R"({
        "name": "PanelSlotMachine", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
        "fields": {"_spinSpeed": 20, "_slotSize": [120, 120], "_coinSounds": ["coin1"]},
        "children": [
          {"name": "grid", "pivot": [0, 0], "pos": [30, 200], "size": [600, 480], "clip": true,
           "children": [
             {"name": "cell", "active": false, "scale": [0.9, 0.9], "alpha": 0.5,
              "rotation": 15, "button": {"interactable": false}, "animator": {},
              "image": {"sprite": "1001", "color": [1, 0.5, 0.25], "preserveAspect": false,
                        "sliced": false},
              "children": [
                {"name": "TL", "text": {"text": "3", "size": 20, "color": "#FF000080",
                                        "align": "left", "valign": "top", "wrap": true,
                                        "bold": true, "outline": [0, 0, 0]}}]}]},
          {"name": "desc", "rich": {"markup": "<style=\"red\">hi</style>", "size": 28,
                                    "align": "right"}}]
    })");
    // The second argument only names the source; LayoutFromJson puts it into its error messages,
    // as the error cases further down check.
    auto root = LayoutFromJson(tree, "PanelSlotMachine.json");
    EXPECT_EQ(root->Name, "PanelSlotMachine");
    EXPECT_EQ(root->AnchorMax, (Vec2{1, 1}));
    ASSERT_NE(root->Fields(), nullptr);
    // Custom fields stay JSON until the caller converts them. Field gives a pointer, null for an
    // unknown key, so it must be checked before use where a key is optional.
    EXPECT_EQ(root->Field("_spinSpeed")->get<float>(), 20);
    EXPECT_EQ((*root->Field("_slotSize"))[1].get<int>(), 120);
    EXPECT_EQ(root->Field("_missing"), nullptr);

    UiNode* grid = root->Find("grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->ClipChildren);
    EXPECT_EQ(grid->Position, (Vec2{30, 200}));
    // A node without a "fields" entry has no field object at all, which is not the same as an
    // empty one.
    EXPECT_EQ(grid->Fields(), nullptr);

    // Paths start below the root and leave its name out. Find also reaches inactive nodes: cell is
    // switched off, yet it and its child TL are both found.
    UiNode* cell = root->Find("grid/cell");
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->Active());
    EXPECT_FLOAT_EQ(cell->Alpha, 0.5f);
    EXPECT_FLOAT_EQ(cell->Rotation, 15);
    EXPECT_FALSE(cell->Button->interactable);
    // An empty object is enough to give a node the part; it is the key that counts, not its
    // contents.
    EXPECT_TRUE(cell->Animator.has_value());
    EXPECT_EQ(cell->Image->sprite, "1001");
    // Three colour components leave alpha at 1.
    EXPECT_EQ(cell->Image->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FALSE(cell->Image->preserveAspect);
    EXPECT_FALSE(cell->Image->sliced);

    const UiNode* tl = root->Find("grid/cell/TL");
    ASSERT_NE(tl, nullptr);
    EXPECT_EQ(tl->Text->text, "3");
    EXPECT_FLOAT_EQ(tl->Text->fontSize, 20);
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(tl->Text->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(tl->Text->align, TextAlign::Left);
    EXPECT_EQ(tl->Text->valign, TextVAlign::Top);
    EXPECT_TRUE(tl->Text->wrap);
    EXPECT_TRUE(tl->Text->bold);
    EXPECT_EQ(tl->Text->outline, (Color{0, 0, 0, 1}));

    const UiNode* desc = root->Find("desc");
    EXPECT_EQ(desc->Rich->markup, "<style=\"red\">hi</style>");
    EXPECT_EQ(desc->Rich->align, TextAlign::Right);
    // Defaults where the layout says nothing.
    EXPECT_EQ(desc->Size, (Vec2{100, 100}));
    EXPECT_EQ(desc->Pivot, (Vec2{0.5f, 0.5f}));
}

TEST(UiLayout, ReadsScrollViewsAndCancelButtonsAndClonesKeepThem) {
    const auto tree = Json::parse(R"({
        "name": "PanelMenu",
        "children": [
          {"name": "snaper", "size": [600, 800],
           "scroll": {"axis": "horizontal", "paged": true, "page": 560, "scrollbar": false,
                      "elastic": false},
           "children": [{"name": "content"}]},
          {"name": "list", "scroll": {"scrollbar": true}},
          {"name": "back", "button": {"cancel": true}},
          {"name": "start", "button": {}}]
    })");
    auto root = LayoutFromJson(tree, "PanelMenu.json");
    const UiNode* snaper = root->Find("snaper");
    ASSERT_TRUE(snaper->Scroll);
    EXPECT_EQ(snaper->Scroll->axis, UiScroll::Axis::Horizontal);
    EXPECT_TRUE(snaper->Scroll->paged);
    EXPECT_FLOAT_EQ(snaper->Scroll->pageSize, 560);
    EXPECT_FALSE(snaper->Scroll->elastic);
    EXPECT_EQ(snaper->Scroll->Owner(), snaper);
    // The scroll part points at its own node and at the child it moves, not at copies of them.
    EXPECT_EQ(snaper->Scroll->Content(), root->Find("snaper/content"));
    const UiNode* list = root->Find("list");
    EXPECT_EQ(list->Scroll->axis, UiScroll::Axis::Vertical) << "the default";
    EXPECT_TRUE(list->Scroll->scrollBar);
    EXPECT_TRUE(list->Scroll->elastic);
    EXPECT_TRUE(root->Find("back")->Button->cancel);
    EXPECT_FALSE(root->Find("start")->Button->cancel);

    auto copy = root->Clone();
    // Both pointers must lead into the copy. If they were copied as they are, scrolling the clone
    // would move the original's content, and they would dangle once the original was gone.
    EXPECT_EQ(copy->Find("snaper")->Scroll->Owner(), copy->Find("snaper"));
    EXPECT_EQ(copy->Find("snaper")->Scroll->Content(), copy->Find("snaper/content"));
    EXPECT_TRUE(copy->Find("back")->Button->cancel);
}

// One faulty layout and one fragment its message must contain; a document with two things to check
// is listed twice.
struct BadLayout {
    const char* json;
    const char* mentions;  // the message must name this (node path, key)
};

// GoogleTest finds this by the argument's namespace, so it must stay beside BadLayout. Without it
// a failing case would be shown as the raw bytes of two pointers.
void PrintTo(const BadLayout& c, std::ostream* os) {
    *os << "mentions " << c.mentions;
}

class UiLayoutErrors : public ::testing::TestWithParam<BadLayout> {};

TEST_P(UiLayoutErrors, NameTheFileAndTheNode) {
    // Each case is well-formed JSON and wrong only as a layout, so parsing is not expected to
    // throw.
    const auto tree = Json::parse(GetParam().json);
    try {
        LayoutFromJson(tree, "Broken.json");
        FAIL() << "no error for " << GetParam().json;
    } catch (const LayoutError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Broken.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    }
}

// Nested nodes are named by their path, as in 'a/b', and keys inside a part by part and key, as in
// image.tint. The cases cover unknown keys, wrong types, wrong lengths, unknown words, a missing
// name and a root that is no object.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayoutErrors,
    ::testing::Values(
        BadLayout{R"({"name": "a", "children": [{"name": "b", "colour": 1}]})", "'a/b'"},
        BadLayout{R"({"name": "a", "children": [{"name": "b", "colour": 1}]})", "colour"},
        BadLayout{R"({"name": "a", "image": {"sprite": "x", "tint": [1,1,1]}})", "image.tint"},
        BadLayout{R"({"name": "a", "text": {"text": "x", "align": "middle"}})", "align"},
        BadLayout{R"({"name": "a", "size": [1]})", "'size'"},
        BadLayout{R"({"name": "a", "pos": ["1", 2]})", "'pos'"},
        BadLayout{R"({"name": "a", "active": 1})", "'active'"},
        BadLayout{R"({"name": "a", "image": {"color": [1, "x", 1]}})", "'color'"},
        BadLayout{R"({"name": "a", "fields": [1, 2]})", "'fields'"},
        BadLayout{R"({"name": "a", "children": {"name": "b"}})", "'children'"},
        BadLayout{R"({"name": "a", "animator": {"speed": 2}})", "animator.speed"},
        BadLayout{R"({"name": "a", "scroll": {"axis": "diagonal"}})", "scroll.axis"},
        BadLayout{R"({"name": "a", "scroll": {"elastic": 1}})", "scroll.elastic"},
        BadLayout{R"({"name": "a", "button": {"cancel": "yes"}})", "'cancel'"},
        BadLayout{R"({"name": "a", "children": [{"size": [1, 1]}]})", "no 'name'"},
        BadLayout{R"([1, 2])", "object"}));

class UiLayoutFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = testing::ScratchDir("layout");
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    // Returns the path so that a test can write and load a file in one expression.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto path = _dir / name;
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path _dir;
};

TEST_F(UiLayoutFiles, LoadsAFileAndReportsBrokenOnes) {
    auto root = LoadLayout(Write("Good.json", R"({"name": "g", "children": [{"name": "c"}]})"));
    EXPECT_NE(root->Find("c"), nullptr);

    // A missing file is an error here, although the plain file reader reports one without any
    // error text.
    EXPECT_THROW(LoadLayout(_dir / "Absent.json"), LayoutError);
    try {
        // The text breaks off in mid-object. The parser's own exception must not come through:
        // only a LayoutError is caught here, and it has to name the file.
        LoadLayout(Write("Bad.json", R"({"name": "g",)"));
        FAIL();
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos);
    }
}

TEST_F(UiLayoutFiles, AFileThatIsNoPlainLayoutIsRefusedWithItsReason) {
    int n = 0;
    for (const auto& c : testing::OddFiles()) {
        // Each kind gets its own name, Odd1.json onwards, so nothing left by the one before is in
        // the way.
        const auto path = _dir / ("Odd" + std::to_string(++n) + ".json");
        ASSERT_TRUE(testing::MakeOddFile(path, c.kind)) << c.what;
        try {
            LoadLayout(path);
            // ADD_FAILURE records the failure and carries on; FAIL would return and leave the
            // remaining kinds untried.
            ADD_FAILURE() << c.what << " loaded";
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest
