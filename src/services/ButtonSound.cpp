#include "services/ButtonSound.h"

#include "engine/Input.h"
#include "engine/Scheduler.h"
#include "engine/ui/UiNode.h"
#include "services/AudioManager.h"

namespace com::ostrune::fennicrest {

namespace {

UiNode& TopOf(UiNode& node) {
    UiNode* top = &node;
    while (top->Parent()) top = top->Parent();
    return *top;
}

}  // namespace

ButtonClicks& ButtonClicks::Instance() {
    // The scheduler first, so it outlives the watcher's routine at exit.
    Scheduler::Instance();
    static ButtonClicks clicks;
    return clicks;
}

void ButtonClicks::Start() {
    if (Running()) return;
    _pressed.reset();
    _routines.Start(ProcessClicks(), "ButtonClicks.ProcessClicks");
}

std::string ButtonClicks::ClipOf(const UiNode& button) {
    const auto* clip = button.Field(ClipField);
    return clip && clip->is_string() ? clip->get<std::string>() : DefaultClip;
}

Routine ButtonClicks::ProcessClicks() {
    auto& input = Input::Instance();
    for (;;) {
        // Input has applied this frame's pointer events before the routines run; it takes a
        // button as the press target only while that button is interactable.
        if (input.PointerPressedThisFrame()) {
            UiNode* target = input.PressTarget();
            _pressed = target ? target->weak_from_this() : std::weak_ptr<UiNode>();
        }
        if (input.PointerReleasedThisFrame()) {
            auto pressed = _pressed.lock();
            _pressed.reset();
            // A click: released over the button it began on (whose handler may have hidden it),
            // and not a drag that scrolled a list.
            if (pressed && pressed.get() == input.PressTarget() && !input.DragScroll() &&
                !_owned.count(pressed.get()) &&
                pressed->WorldRect().Contains(input.PointerPosition())) {
                std::string clip = ClipOf(*pressed);
                if (!clip.empty()) AudioManager::Instance().PlaySound(clip, false);
            }
        }
        co_await NextFrame{};
    }
}

ButtonSound::ButtonSound(UiNode& node, std::string click, std::string hover)
    : _node(&node), _click(std::move(click)), _hover(std::move(hover)) {
    ButtonClicks::Instance().Own(_node);
    _routines.Start(ProcessPointer(), "ButtonSound.ProcessPointer");
}

ButtonSound::~ButtonSound() {
    _routines.StopAll();
    ButtonClicks::Instance().Release(_node);
}

bool ButtonSound::Selectable() const {
    return _node->Button && _node->Button->interactable && _node->ActiveInHierarchy();
}

bool ButtonSound::Over() const {
    return _node->ActiveInHierarchy() &&
           FindButtonAt(TopOf(*_node), Input::Instance().PointerPosition()) == _node;
}

void ButtonSound::OnPointerDown() {
    interactable = Selectable();
}

void ButtonSound::OnPointerClick() {
    if (interactable) AudioManager::Instance().PlaySound(_click, false);
}

void ButtonSound::OnPointerEnter() {
    if (!_hover.empty() && Selectable()) AudioManager::Instance().PlaySound(_hover, false);
}

Routine ButtonSound::ProcessPointer() {
    auto& input = Input::Instance();
    for (;;) {
        // Input has applied this frame's pointer events before the routines run.
        // The input takes a button as the press target only while it is interactable (and the
        // press may have been released and handled within this same frame already).
        if (input.PointerPressedThisFrame()) interactable = input.PressTarget() == _node;
        // A click: released over the node it began on. Its own handler may have hidden it
        // already, so only the place counts.
        if (input.PointerReleasedThisFrame() && input.PressTarget() == _node &&
            !input.DragScroll() && _node->WorldRect().Contains(input.PointerPosition()))
            OnPointerClick();
        bool over = Over();
        if (over && !_wasOver) OnPointerEnter();
        _wasOver = over;
        co_await NextFrame{};
    }
}

}  // namespace com::ostrune::fennicrest
