#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class UiNode;

// Pointer and key input of the current frame, in logical coordinates. The window (or the
// headless app) queues events; the frame loop applies them at the start of a frame and turns
// a press and release over the same button into a press of that button.
class Input {
  public:
    enum class EventKind {
        PointerDown,
        PointerMove,
        PointerUp,
        Space,
        Escape,
        Text,
        Compose,
        Edit,
        Wheel
    };
    struct Event {
        EventKind kind;
        Vec2 position;
        // Text and Compose: the UTF-8 text; Edit: the EditKey and whether shift is held;
        // Wheel: the notches turned in `key`, positive towards the end of a list.
        std::string text{};
        int key = 0;
        bool shift = false;
    };

    static Input& Instance();

    // Pointer state after this frame's events.
    Vec2 PointerPosition() const { return _position; }
    bool PointerHeld() const { return _held; }
    bool PointerPressedThisFrame() const { return _pressedThisFrame; }
    bool PointerReleasedThisFrame() const { return _releasedThisFrame; }
    // Where the last press began.
    Vec2 PressPosition() const { return _pressPosition; }
    // The button node the last press began on; nullptr when none (or it is gone).
    UiNode* PressTarget() const;
    // How far the last press has strayed from where it began (the farthest point), and whether
    // that makes it a drag (UiScroll::DragThreshold or more) rather than a tap. Kept after the
    // release until the next press, so a panel can ask in the frame of the release.
    float PressTravel() const { return _pressTravel; }
    bool PressIsDrag() const;
    // The scroll view node a drag went to (nullptr: none); the number of the last drag, new for
    // each; and the pointer position where the drag took hold.
    UiNode* DragScroll() const;
    int DragId() const { return _dragId; }
    Vec2 DragStartPosition() const { return _dragStart; }
    // True while presses and keys are ignored (a scene fade).
    bool Blocked() const;

    void Queue(Event event) { _queue.push_back(event); }
    // Applies the queued events against the scene root (nullptr: no scene): presses buttons,
    // runs the Space target and the Escape handler.
    void ProcessFrame(UiNode* root);

    // Space presses this button node (the spin button) when a press at its centre would reach
    // it (nothing covers it); cleared when the scene changes.
    void SetSpaceTarget(UiNode* node);
    UiNode* SpaceTarget() const;
    // Escape presses the front-most uncovered cancel button of the current scene; this handler
    // runs when there is none. Cleared when the scene changes.
    void SetEscapeHandler(std::function<void()> handler) { _escape = std::move(handler); }
    void PressSpace();
    void PressEscape();
    void ClearTargets();
    // Drops the pointer state and the queue (tests, scene changes keep it).
    void Reset();

  private:
    void PointerDown(UiNode* root, Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(UiNode* root, Vec2 p);
    void Wheel(UiNode* root, int notches);
    // Once the press strays far enough: hands the drag to the scroll view under it.
    void BeginDrag(Vec2 p);

    std::vector<Event> _queue;
    std::vector<Event> _processing;
    Vec2 _position, _pressPosition, _dragStart;
    bool _held = false, _pressedThisFrame = false, _releasedThisFrame = false;
    float _pressTravel = 0;
    bool _dragBegun = false;
    int _dragId = 0;
    std::weak_ptr<UiNode> _pressTarget;
    // The front-most raycast target under the press (it decides which scroll view drags).
    std::weak_ptr<UiNode> _pressHit;
    std::weak_ptr<UiNode> _dragScroll;
    std::weak_ptr<UiNode> _spaceTarget;
    std::function<void()> _escape;
};

// The front-most raycast target under a world point (an image that takes rays, a button, or a
// scroll view); children of clipping nodes and scroll views count only inside their rect.
UiNode* FindTargetAt(UiNode& root, Vec2 world);
// The top-most interactable button under a world point: the front-most raycast target (image
// or button) decides, and the press goes to its nearest ancestor with a button. A target
// under a non-interactable button, or with none, blocks the press. nullptr when nothing.
UiNode* FindButtonAt(UiNode& root, Vec2 world);
// The button a press at the centre of `node` would reach is `node` itself: nothing covers it.
bool IsUncovered(UiNode& root, UiNode& node);
// The front-most active, interactable cancel button under `root` that nothing covers (draw
// order: children after their parent, later siblings in front); nullptr when none.
UiNode* FindCancelButton(UiNode& root);
// Presses the button of `node` as a player would: only when active in the hierarchy and
// interactable. True when pressed.
bool PressNode(UiNode& node);

}  // namespace com::ostrune::fennicrest
