#include "engine/ui/UiButton.h"

namespace com::ostrune::fennicrest {

void UiButton::AddHandler(std::function<void()> f) {
    if (f) _handlers.push_back(std::move(f));
}

void UiButton::SetHandler(std::function<void()> f) {
    ClearHandlers();
    AddHandler(std::move(f));
}

void UiButton::Press() {
    if (!interactable) return;
    // A copy: a handler may rebind this button or destroy the node that holds it.
    auto handlers = _handlers;
    for (auto& handler : handlers) handler();
}

}  // namespace com::ostrune::fennicrest
