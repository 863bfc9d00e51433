#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace com::ostrune::fennicrest {

class UiNode;

// Editing keys of a focused text field.
enum class EditKey {
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    SelectAll,
    Copy,
    Cut,
    Paste,
    Enter
};

// The one text field that takes typing. A press on a field focuses it, a press elsewhere (or a
// scene change, or Escape) lets it go. The platform starts and stops the system's input method
// through OnImeChanged and serves the clipboard.
class TextFocus {
  public:
    static TextFocus& Instance();

    UiNode* Focused() const { return _focused.lock().get(); }
    // nullptr lets the focused field go.
    void Focus(UiNode* node);
    // A press began on `target` (nullptr: on nothing pressable).
    void OnPress(UiNode* target);

    void Type(std::string_view utf8);
    void Compose(std::string_view utf8);
    void Key(EditKey key, bool shift);

    // Platform hooks: the input method on or off (also called when another field takes the
    // focus); the clipboard.
    std::function<void(bool on)> OnImeChanged;
    std::function<std::string()> GetClipboard;
    std::function<void(const std::string&)> SetClipboard;
    // Enter in a field (e.g. to submit a form).
    std::function<void(UiNode&)> OnEnter;

  private:
    std::weak_ptr<UiNode> _focused;
};

}  // namespace com::ostrune::fennicrest
