/*
 * Edits the field as an array of code points and keeps a UTF-8 copy of it for readers. Each edit
 * changes the array, keeps caret and anchor within 0..Length(), and ends in Commit, which rebuilds
 * the copy and reports a real change. Caret moves skip Commit, and the composition stays apart,
 * joined in only for display.
 */
#include "engine/ui/UiTextInput.h"

#include <algorithm>

#include "engine/ui/UiNode.h"
#include "engine/ui/Utf8.h"

namespace com::ostrune::fennicrest {

// Works even when interactable is false, unlike Insert, but the filter and length limit still
// apply. Caret and anchor go to 0 first because InsertChars erases the range between them, which
// must lie inside the emptied array.
void UiTextInput::SetText(std::string_view text) {
    _chars.clear();
    _caret = _anchor = 0;
    InsertChars(text);
}

void UiTextInput::SetFocused(bool on) {
    _focused = on;
    if (!on) _composition.clear();
}

std::string UiTextInput::SelectedText() const {
    std::string out;
    const int from = std::min(_caret, _anchor), to = std::max(_caret, _anchor);
    for (int i = from; i < to; ++i) AppendUtf8(out, _chars[i]);
    return out;
}

void UiTextInput::SelectAll() {
    _anchor = 0;
    _caret = Length();
}

void UiTextInput::SetCaret(int pos, bool extendSelection) {
    _caret = std::clamp(pos, 0, Length());
    if (!extendSelection) _anchor = _caret;
}

// May rewrite c, so the caller has to insert the value left in it.
bool UiTextInput::Accepts(char32_t& c) const {
    // Control characters (line breaks, tabs) never enter a one-line field.
    if (c < 0x20 || c == 0x7F) return false;
    if (filter == Filter::IdCard) {
        if (c == U'x') c = U'X';
        return (c >= U'0' && c <= U'9') || c == U'X';
    }
    return true;
}

void UiTextInput::EraseSelection() {
    const int from = std::min(_caret, _anchor), to = std::max(_caret, _anchor);
    _chars.erase(from, to - from);
    _caret = _anchor = from;
}

void UiTextInput::Insert(std::string_view utf8) {
    if (!interactable) return;
    InsertChars(utf8);
}

void UiTextInput::InsertChars(std::string_view utf8) {
    EraseSelection();
    for (char32_t c : DecodeUtf8(utf8)) {
        // With maxLength 5, text "abcd" and the caret at 2, inserting "xyz" gives "abxcd": the
        // rest of the insert is dropped, not the text behind the caret.
        if (maxLength > 0 && Length() >= maxLength) break;
        if (!Accepts(c)) continue;
        _chars.insert(_chars.begin() + _caret, c);
        ++_caret;
    }
    _anchor = _caret;
    Commit();
}

void UiTextInput::Backspace() {
    if (HasSelection()) {
        EraseSelection();
    } else if (_caret > 0) {
        _chars.erase(_caret - 1, 1);
        _anchor = --_caret;
    } else {
        return;
    }
    Commit();
}

void UiTextInput::Delete() {
    if (HasSelection()) {
        EraseSelection();
    } else if (_caret < Length()) {
        _chars.erase(_caret, 1);
    } else {
        return;
    }
    Commit();
}

void UiTextInput::MoveLeft(bool extendSelection) {
    // A plain move only collapses the selection to its left edge: caret 5 and anchor 2 go to 2,
    // not 4.
    if (HasSelection() && !extendSelection)
        SetCaret(std::min(_caret, _anchor));
    else
        SetCaret(_caret - 1, extendSelection);
}

void UiTextInput::MoveRight(bool extendSelection) {
    if (HasSelection() && !extendSelection)
        SetCaret(std::max(_caret, _anchor));
    else
        SetCaret(_caret + 1, extendSelection);
}

void UiTextInput::Home(bool extendSelection) {
    SetCaret(0, extendSelection);
}

void UiTextInput::End(bool extendSelection) {
    SetCaret(Length(), extendSelection);
}

std::string UiTextInput::DisplayText() const {
    if (ShowsPlaceholder()) return placeholder;
    std::string out;
    for (int i = 0; i < Length(); ++i) {
        if (i == _caret) out += _composition;
        AppendUtf8(out, _chars[i]);
    }
    // The loop stops before Length(), so a composition at the end, or in an empty field, is added
    // here.
    if (_caret == Length()) out += _composition;
    return out;
}

int UiTextInput::DisplayCaret() const {
    if (ShowsPlaceholder()) return 0;
    // The caret shows behind the composition: caret 2 with 3 composed code points gives 5.
    return _caret + static_cast<int>(DecodeUtf8(_composition).size());
}

void SyncInputLabel(UiNode& node) {
    if (!node.TextInput || !node.Text) return;
    std::string shown = node.TextInput->DisplayText();
    if (node.Text->text != shown) node.Text->text = std::move(shown);
}

LocalRect InputTextBounds(const UiTextInput& input, const LocalRect& field) {
    // Capped at half the width so the result is not negative: width 30 with padding 20 gives pad
    // 15 and width 0.
    const float pad = std::min(input.padding, field.w / 2);
    return {field.x + pad, field.y, field.w - 2 * pad, field.h};
}

void UiTextInput::Commit() {
    std::string text;
    text.reserve(_chars.size() * 3);
    for (char32_t c : _chars) AppendUtf8(text, c);
    // Typing "a" over a selected "a" reports nothing. Otherwise _text is replaced before the
    // callback, which thus reads the new value.
    if (text == _text) return;
    _text = std::move(text);
    if (OnChanged) OnChanged();
}

}  // namespace com::ostrune::fennicrest
