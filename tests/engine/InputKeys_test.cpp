/*
 * Checks which button the Space and Escape keys press when popups and masks may lie over it. Space
 * goes to one chosen button and is lost if that is covered or disabled. Escape goes to the
 * front-most uncovered button marked cancel, or to the fallback handler when there is none.
 * Buttons append their label to a shared list, which the tests compare after changing what is
 * shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessApp.h"

namespace com::ostrune::fennicrest {
namespace {

using enginetest::AddBox;
using enginetest::LambdaScene;
using enginetest::RegisterScene;

// A board with a spin button and a back button, and above it two popups (each a full-screen
// backdrop with a close button) and a tutorial mask with no cancel button, all hidden at first.
class InputKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::ResetEngine();
        RegisterScene("keys", [this](LambdaScene& s) {
            // Siblings added later are drawn in front, so the order here is board, popupA, popupB,
            // mask, toast. The board has no image and so covers nothing itself.
            UiNode& board = FullScreen(s.Root(), "board", false);
            Counted(AddBox(board, "spin", {0, -400}, {200, 100}), "spin");
            AddBox(*s.Root().Find("board/spin"), "icon", {}, {60, 60}).Image.emplace();
            Counted(AddBox(board, "back", {-250, 550}, {120, 80}), "board back").cancel = true;
            for (const char* name : {"popupA", "popupB"}) {
                UiNode& popup = FullScreen(s.Root(), name, true);
                Counted(AddBox(popup, "close", {0, 100}, {200, 80}), std::string(name) + " close")
                    .cancel = true;
                Counted(AddBox(popup, "ok", {0, -100}, {200, 80}), std::string(name) + " ok");
                popup.SetActive(false);
            }
            FullScreen(s.Root(), "mask", true).SetActive(false);
            // A small toast in a corner: covers neither the spin nor the back button.
            AddBox(s.Root(), "toast", {250, -600}, {150, 60}).Image.emplace();
        });
        _app.Start("keys");
        // Both are set after Start, as the button must exist first. The fallback records its own
        // label, so a press that reached no cancel button can be told from one that did nothing.
        Input::Instance().SetSpaceTarget(_app.Find("board/spin"));
        Input::Instance().SetEscapeHandler([this] { _pressed.push_back("fallback"); });
    }
    void TearDown() override { enginetest::ResetEngine(); }

    static UiNode& FullScreen(UiNode& root, const std::string& name, bool backdrop) {
        UiNode& n = root.AddChild(name);
        n.AnchorMin = {0, 0};
        n.AnchorMax = {1, 1};
        n.Size = {0, 0};
        if (backdrop) n.Image.emplace();
        return n;
    }
    // Gives the node a button that records its label, and returns the button so the caller can
    // mark it cancel. The handler keeps its own copy of the label.
    UiButton& Counted(UiNode& node, std::string label) {
        node.Image.emplace();
        node.Button.emplace();
        node.Button->AddHandler([this, label] { _pressed.push_back(label); });
        return *node.Button;
    }
    void Show(const char* path, bool on = true) { _app.Find(path)->SetActive(on); }
    // Clears the list first, so the result holds only what this one press caused.
    std::vector<std::string> Escape() {
        _pressed.clear();
        _app.PressEscape();
        return _pressed;
    }

    HeadlessApp _app;
    std::vector<std::string> _pressed;
};

using Names = std::vector<std::string>;

TEST_F(InputKeysTest, SpacePressesTheSpinButtonOnlyWhenNothingCoversIt) {
    // This test never clears the list, so an unchanged list means the press was refused.
    _app.PressSpace();
    EXPECT_EQ(_pressed, Names{"spin"}) << "its own icon does not count as cover";
    Show("popupA");
    _app.PressSpace();
    EXPECT_EQ(_pressed, Names{"spin"}) << "a popup covers it";
    _app.Find("popupA")->Alpha = 0;
    _app.PressSpace();
    EXPECT_EQ(_pressed, (Names{"spin", "spin"})) << "a faded-out popup does not";
    Show("popupA", false);
    _app.Find("board/spin")->Button->interactable = false;
    _app.PressSpace();
    EXPECT_EQ(_pressed, (Names{"spin", "spin"}));
}

TEST_F(InputKeysTest, EscapePressesTheFrontMostUncoveredCancelButton) {
    EXPECT_EQ(Escape(), Names{"board back"});
    Show("popupA");
    EXPECT_EQ(Escape(), Names{"popupA close"}) << "the board's back button is covered";
    Show("popupB");
    EXPECT_EQ(Escape(), Names{"popupB close"}) << "the later sibling is in front";
    // popupB stays shown but moves to the back, which leaves popupA in front.
    _app.Find("popupB")->SetAsFirstSibling();
    EXPECT_EQ(Escape(), Names{"popupA close"}) << "draw order decides, not names";
    // A disabled button can't be pressed, yet popupA's backdrop still covers popupB and the board,
    // so no cancel button is left.
    _app.Find("popupA/close")->Button->interactable = false;
    EXPECT_EQ(Escape(), Names{"fallback"}) << "a dead close button leaves nothing uncovered";
    Show("popupA", false);
    Show("popupB", false);
    Show("mask");
    EXPECT_EQ(Escape(), Names{"fallback"}) << "the mask covers every cancel button";
    Show("mask", false);
    EXPECT_EQ(Escape(), Names{"board back"});
}

TEST_F(InputKeysTest, KeyEventsFromTheWindowFollowTheSameRules) {
    Show("popupA");
    // One step handles both queued keys: Space is lost because popupA covers the spin button, and
    // Escape closes popupA.
    Input::Instance().Queue({Input::EventKind::Space, {}});
    Input::Instance().Queue({Input::EventKind::Escape, {}});
    _app.Step();
    EXPECT_EQ(_pressed, Names{"popupA close"});
}

}  // namespace
}  // namespace com::ostrune::fennicrest
