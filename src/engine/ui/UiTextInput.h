#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/TextLayout.h"

namespace com::ostrune::fennicrest {

// An editable one-line text field: caret, selection, the input method's composition, a length
// limit and a character filter. Positions count code points, so Chinese names edit per
// character. The node's UiText (if any) shows the text; the renderer draws caret, selection
// and composition from here.
//
// The node needs a button too, so that presses reach it (a press focuses the field).
//
// Layout: "input": {"maxLength": n, "filter": "none"|"idcard", "padding": units}
class UiNode;

class UiTextInput {
  public:
    enum class Filter {
        None,
        IdCard,  // digits and X; a lower-case x becomes X
    };

    int maxLength = 0;  // code points; 0: no limit
    // Room kept free inside the field's left and right edges, so the text does not touch them.
    float padding = 0;
    Filter filter = Filter::None;
    std::string placeholder;
    // The placeholder is the text's colour at this opacity: fainter than typed text, yet still
    // readable at 4.5:1 on the light fields (the layouts' contrast check uses it).
    static constexpr float PlaceholderOpacity = 0.65f;
    bool interactable = true;
    // After every change of the committed text.
    std::function<void()> OnChanged;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    int Length() const { return static_cast<int>(_chars.size()); }

    bool Focused() const { return _focused; }
    void SetFocused(bool on);

    int Caret() const { return _caret; }
    // The other end of the selection; equal to the caret when nothing is selected.
    int Anchor() const { return _anchor; }
    bool HasSelection() const { return _caret != _anchor; }
    std::string SelectedText() const;
    void SelectAll();
    void SetCaret(int pos, bool extendSelection = false);

    // Typed or pasted text replaces the selection; filtered, then cut at the length limit.
    void Insert(std::string_view utf8);
    void Backspace();
    void Delete();
    void MoveLeft(bool extendSelection);
    void MoveRight(bool extendSelection);
    void Home(bool extendSelection);
    void End(bool extendSelection);

    // The input method's text being composed (shown at the caret, not yet part of the text).
    const std::string& Composition() const { return _composition; }
    void SetComposition(std::string_view utf8) { _composition = utf8; }

    // What the field shows: the text with the composition at the caret; the placeholder when
    // both are empty (ShowsPlaceholder). DisplayCaret is the caret's character index in it.
    std::string DisplayText() const;
    int DisplayCaret() const;
    bool ShowsPlaceholder() const { return _chars.empty() && _composition.empty(); }

  private:
    void InsertChars(std::string_view utf8);
    void EraseSelection();
    void Commit();
    bool Accepts(char32_t& c) const;

    std::u32string _chars;
    std::string _text;
    std::string _composition;
    int _caret = 0;
    int _anchor = 0;
    bool _focused = false;
};

// Puts the field's display text into the node's label (before it is laid out or drawn).
void SyncInputLabel(UiNode& node);
// Where the field's text is laid out and drawn: its rect less the padding at either side.
LocalRect InputTextBounds(const UiTextInput& input, const LocalRect& field);

}  // namespace com::ostrune::fennicrest
