/*
 * Checks how typed text, editing keys and platform input reach text fields. A tap or TypeInto
 * gives a field the focus; from then on Type, Edit and Compose act on that field until a tap
 * elsewhere or Escape lets it go. Input is queued and takes effect in a frame, so each test steps
 * the app before it looks. While a field has the focus, Space and Escape do not reach the game's
 * own handlers.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "engine/Input.h"
#include "engine/TextFocus.h"
#include "engine/headless/HeadlessApp.h"

namespace com::ostrune::fennicrest {
namespace {

using enginetest::AddBox;
using enginetest::LambdaScene;
using enginetest::RegisterScene;

// A form: a name field, an identity-card field and a spin button that Space presses.
class TextFocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::ResetEngine();
        RegisterScene("form", [this](LambdaScene& s) {
            // Positions count from the centre of the 720 by 1280 screen with y upwards, so this
            // field is tapped at (360, 640 + 200).
            UiNode& name = AddBox(s.Root(), "name", {0, 200}, {400, 60});
            name.Button.emplace();
            name.Text.emplace();
            name.TextInput.emplace().maxLength = 20;
            UiNode& id = AddBox(s.Root(), "id", {0, 100}, {400, 60});
            id.Button.emplace();
            id.Text.emplace();
            id.TextInput.emplace().filter = UiTextInput::Filter::IdCard;
            UiNode& spin = AddBox(s.Root(), "spin", {0, -300}, {200, 100});
            spin.Button.emplace();
            spin.Button->AddHandler([this] { ++spins; });
            // Both keys get a counter in the game, which shows whether a field kept them to
            // itself.
            Input::Instance().SetSpaceTarget(&spin);
            Input::Instance().SetEscapeHandler([this] { ++escapes; });
        });
        app.Start("form");
    }
    void TearDown() override { SceneManager::Instance().Reset(); }

    UiTextInput& Field(const char* path) { return *app.Find(path)->TextInput; }

    HeadlessApp app;
    int spins = 0, escapes = 0;
};

TEST_F(TextFocusTest, TypingGoesToTheFieldThatWasTapped) {
    app.Tap({360, 640 + 200});
    app.Type("李雷");
    app.Step();
    app.Tap({360, 640 + 100});
    app.Type("11010519491231002x");
    app.Step();
    EXPECT_EQ(Field("name").Text(), "李雷");
    // The identity-card filter stores the final x as a capital.
    EXPECT_EQ(Field("id").Text(), "11010519491231002X");
    EXPECT_EQ(app.Find("name")->Text->text, "李雷") << "the label shows the field";
}

TEST_F(TextFocusTest, ATapElsewhereLetsTheFieldGo) {
    ASSERT_TRUE(app.TypeInto("name", "韩"));
    app.Step();
    // The fields cover 160 to 560 across, so this point lies outside both of them.
    app.Tap({50, 50});
    app.Type("梅");
    app.Step();
    EXPECT_EQ(Field("name").Text(), "韩");
    EXPECT_FALSE(Field("name").Focused());
}

TEST_F(TextFocusTest, KeysEditTheFocusedFieldInsteadOfPlaying) {
    ASSERT_TRUE(app.TypeInto("name", "韩梅梅"));
    app.Step();
    // Queued as raw events, so they take the same way as real keys and are dealt with in the next
    // step.
    Input::Instance().Queue({Input::EventKind::Space, {}});
    app.Edit(static_cast<int>(EditKey::Backspace));
    app.Step();
    EXPECT_EQ(spins, 0) << "Space belongs to the field while it has the focus";
    EXPECT_EQ(Field("name").Text(), "韩梅");

    Input::Instance().Queue({Input::EventKind::Escape, {}});
    app.Step();
    EXPECT_EQ(escapes, 0) << "the first Escape only lets the field go";
    EXPECT_FALSE(Field("name").Focused());
    // The same two keys again, now with no field in focus: each one reaches the game once.
    Input::Instance().Queue({Input::EventKind::Space, {}});
    Input::Instance().Queue({Input::EventKind::Escape, {}});
    app.Step();
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(escapes, 1);
}

TEST_F(TextFocusTest, TheCompositionShowsAtTheCaretUntilItIsCommitted) {
    ASSERT_TRUE(app.TypeInto("name", "王明"));
    app.Step();
    // Puts the caret between the two characters. The composed letters show there, and the caret
    // stands behind them at 1 + 4 = 5, while the field's own text changes only with the commit.
    app.Edit(static_cast<int>(EditKey::Left));
    app.Compose("xiao");
    app.Step();
    EXPECT_EQ(app.Find("name")->Text->text, "王xiao明");
    EXPECT_EQ(Field("name").DisplayCaret(), 5);
    app.Type("小");
    app.Step();
    EXPECT_EQ(Field("name").Text(), "王小明");
    EXPECT_EQ(app.Find("name")->Text->text, "王小明");
}

TEST_F(TextFocusTest, PasteAndCopyUseThePlatformClipboard) {
    std::string clipboard = "张 伟\n";
    TextFocus::Instance().GetClipboard = [&] { return clipboard; };
    TextFocus::Instance().SetClipboard = [&](const std::string& t) { clipboard = t; };
    // Typing nothing serves only to give the field the focus.
    ASSERT_TRUE(app.TypeInto("name", ""));
    app.Edit(static_cast<int>(EditKey::Paste));
    app.Step();
    // The inner space stays, but the trailing line break is not taken into a field of one line.
    EXPECT_EQ(Field("name").Text(), "张 伟");
    app.Edit(static_cast<int>(EditKey::SelectAll));
    app.Edit(static_cast<int>(EditKey::Cut));
    app.Step();
    EXPECT_EQ(clipboard, "张 伟");
    EXPECT_EQ(Field("name").Text(), "");
    // TextFocus outlives this test while both functions refer to the local `clipboard`, so they
    // must be removed before it goes out of scope.
    TextFocus::Instance().GetClipboard = nullptr;
    TextFocus::Instance().SetClipboard = nullptr;
}

TEST_F(TextFocusTest, AFieldThatIsNotInteractableTakesNoFocus) {
    // Neither way of getting the focus may work now: TypeInto reports failure and the tap has no
    // effect.
    Field("id").interactable = false;
    EXPECT_FALSE(app.TypeInto("id", "1"));
    app.Tap({360, 640 + 100});
    EXPECT_FALSE(Field("id").Focused());
}

}  // namespace
}  // namespace com::ostrune::fennicrest
