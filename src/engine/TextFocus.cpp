/*
 * Keeps a weak reference to the focused field and routes text, composition and editing keys to it,
 * so a destroyed field simply stops receiving them. Presses and direct calls both change the focus
 * through Focus(), which updates the old and the new field before it tells the platform. Typing
 * and keys leave an inactive field untouched, though it keeps the focus.
 */
#include "engine/TextFocus.h"

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

TextFocus& TextFocus::Instance() {
    static TextFocus focus;
    return focus;
}

void TextFocus::Focus(UiNode* node) {
    auto old = _focused.lock();
    if (old.get() == node) return;
    if (old && old->TextInput) old->TextInput->SetFocused(false);
    _focused.reset();
    // A node without a text input acts like nullptr here: the old field is already let go and
    // nothing takes its place.
    if (node && node->TextInput) {
        _focused = node->weak_from_this();
        node->TextInput->SetFocused(true);
    }
    // Also from one field to another: a phone's keyboard follows the field's kind.
    if (OnImeChanged && old.get() != Focused()) OnImeChanged(Focused() != nullptr);
}

void TextFocus::OnPress(UiNode* target) {
    if (target && target->TextInput && target->TextInput->interactable)
        Focus(target);
    else
        Focus(nullptr);
}

void TextFocus::Type(std::string_view utf8) {
    UiNode* node = Focused();
    if (!node || !node->ActiveInHierarchy()) return;
    // The unfinished composition goes first, so the committed text takes its place instead of
    // landing beside it.
    node->TextInput->SetComposition({});
    node->TextInput->Insert(utf8);
}

void TextFocus::Compose(std::string_view utf8) {
    if (UiNode* node = Focused()) node->TextInput->SetComposition(utf8);
}

void TextFocus::Key(EditKey key, bool shift) {
    UiNode* node = Focused();
    if (!node || !node->ActiveInHierarchy()) return;
    UiTextInput& input = *node->TextInput;
    // A field that is not interactable still moves its caret, selects and copies; the deleting
    // keys check the flag first.
    switch (key) {
        case EditKey::Backspace:
            if (input.interactable) input.Backspace();
            break;
        case EditKey::Delete:
            if (input.interactable) input.Delete();
            break;
        case EditKey::Left:
            input.MoveLeft(shift);
            break;
        case EditKey::Right:
            input.MoveRight(shift);
            break;
        case EditKey::Home:
            input.Home(shift);
            break;
        case EditKey::End:
            input.End(shift);
            break;
        case EditKey::SelectAll:
            input.SelectAll();
            break;
        case EditKey::Copy:
        case EditKey::Cut:
            if (SetClipboard && input.HasSelection()) SetClipboard(input.SelectedText());
            if (key == EditKey::Cut && input.interactable) input.Backspace();
            break;
        case EditKey::Paste:
            if (GetClipboard) input.Insert(GetClipboard());
            break;
        case EditKey::Enter:
            if (OnEnter) OnEnter(*node);
            break;
    }
}

}  // namespace com::ostrune::fennicrest
