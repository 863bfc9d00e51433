/*
 * Drives a text field purely through its methods and public settings, with a fresh field in each
 * test. Lengths and caret positions count characters, not UTF-8 bytes. Inserted text passes the
 * character filter and the length limit before it reaches the field, and it replaces a selection
 * if there is one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UiTextInput.h"

namespace com::ostrune::fennicrest {
namespace {

TEST(UiTextInputTest, ChineseTextEditsPerCharacter) {
    UiTextInput input;
    input.Insert("张三丰");
    EXPECT_EQ(input.Length(), 3);
    // The caret moves from 3 to 2, so Backspace takes out 三 and leaves the caret at 1.
    input.MoveLeft(false);
    input.Backspace();
    EXPECT_EQ(input.Text(), "张丰");
    EXPECT_EQ(input.Caret(), 1);
    input.Insert("·");
    EXPECT_EQ(input.Text(), "张·丰");
    input.End(false);
    input.Delete();  // nothing after the caret
    EXPECT_EQ(input.Text(), "张·丰");
}

TEST(UiTextInputTest, TypingReplacesTheSelection) {
    UiTextInput input;
    input.SetText("abcdef");
    input.SetCaret(1);
    // The caret goes to 4 while the other end of the selection stays at 1, which selects the
    // characters 1, 2 and 3.
    input.SetCaret(4, true);
    EXPECT_EQ(input.SelectedText(), "bcd");
    input.Insert("X");
    EXPECT_EQ(input.Text(), "aXef");
    input.SelectAll();
    input.Backspace();
    EXPECT_EQ(input.Text(), "");
}

TEST(UiTextInputTest, ThePasteIsCutAtTheLengthLimit) {
    UiTextInput input;
    input.maxLength = 4;
    input.Insert("王");
    // One place of four is taken, so three of these six characters fit and the rest are dropped.
    input.Insert("小明同学你好");
    EXPECT_EQ(input.Text(), "王小明同");
    input.Insert("再");
    EXPECT_EQ(input.Text(), "王小明同") << "a full field takes nothing more";
}

TEST(UiTextInputTest, TheIdentityCardFieldTakesDigitsAndX) {
    UiTextInput input;
    input.filter = UiTextInput::Filter::IdCard;
    input.maxLength = 18;
    // Spaces, hyphens and the line break must not count towards the limit: 23 characters come in
    // and exactly 18 are kept. The final x is stored as a capital.
    input.Insert("11010519 49-12 31 002x\n");
    EXPECT_EQ(input.Text(), "11010519491231002X");
}

TEST(UiTextInputTest, LineBreaksNeverEnterTheField) {
    UiTextInput input;
    input.Insert("a\nb\tc");
    EXPECT_EQ(input.Text(), "abc");
}

TEST(UiTextInputTest, ChangesAreReportedOnce) {
    UiTextInput input;
    int changes = 0;
    // An insert reports once however many characters it brings, so the count is one for "ab" and
    // one for each of the two effective Backspaces.
    input.OnChanged = [&] { ++changes; };
    input.Insert("ab");
    input.Backspace();
    input.Backspace();
    input.Backspace();  // empty: no change
    input.MoveRight(false);
    EXPECT_EQ(changes, 3);
}

TEST(UiTextInputTest, CompositionIsDroppedWhenFocusLeaves) {
    UiTextInput input;
    input.SetFocused(true);
    input.SetComposition("zhang");
    EXPECT_EQ(input.Composition(), "zhang");
    EXPECT_EQ(input.Text(), "") << "composition is not yet text";
    input.SetFocused(false);
    EXPECT_EQ(input.Composition(), "");
}

TEST(UiTextInputTest, AFieldThatIsNotInteractableRefusesTypingButNotCode) {
    UiTextInput input;
    input.interactable = false;
    input.Insert("a");
    EXPECT_EQ(input.Text(), "");
    input.SetText("b");
    EXPECT_EQ(input.Text(), "b");
}

}  // namespace
}  // namespace com::ostrune::fennicrest
