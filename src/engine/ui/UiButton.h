#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace com::ostrune::fennicrest {

// A pressable node. Copies keep their handlers; UiNode::Clone drops them.
class UiButton {
  public:
    bool interactable = true;
    // A close, back or skip button: Escape presses the front-most uncovered one.
    bool cancel = false;

    void AddHandler(std::function<void()> f);
    void ClearHandlers() { _handlers.clear(); }
    void SetHandler(std::function<void()> f);
    // Runs the handlers in order when interactable; a handler may rebind or destroy the button.
    void Press();
    std::size_t HandlerCount() const { return _handlers.size(); }

  private:
    std::vector<std::function<void()>> _handlers;
};

}  // namespace com::ostrune::fennicrest
