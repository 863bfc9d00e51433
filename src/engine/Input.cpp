/*
 * Turns queued pointer, key and text events into presses, drags, wheel turns and typing, once per
 * frame. A press remembers what it hit; movement may turn it into a drag of a scroll view, and the
 * release clicks only if no scroll view took the drag. Nodes are remembered by weak pointers, so
 * one destroyed between events reads as null. The free functions at the end do the hit tests,
 * front to back, which the pointer, Space and Escape all share.
 */
#include "engine/Input.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/Scene.h"
#include "engine/TextFocus.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiTransform.h"

namespace com::ostrune::fennicrest {

Input& Input::Instance() {
    static Input input;
    return input;
}

UiNode* Input::PressTarget() const {
    return _pressTarget.lock().get();
}

// The travel is the furthest distance reached, so a drag stays a drag when the pointer comes back
// to its start.
bool Input::PressIsDrag() const {
    return _pressTravel >= UiScroll::DragThreshold;
}

UiNode* Input::DragScroll() const {
    return _dragScroll.lock().get();
}

bool Input::Blocked() const {
    return SceneManager::Instance().Fading();
}

// A press that begins during a fade hits nothing, so its release clicks nothing even if the fade
// has ended by then. Both flags can be set in one call when a press and its release arrive in the
// same frame.
void Input::ProcessFrame(UiNode* root) {
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    // While the screen fades the pointer is followed but reaches nothing.
    if (Blocked()) root = nullptr;
    // Handlers may queue events: those wait for the next frame.
    _processing.swap(_queue);
    for (const Event& e : _processing) {
        switch (e.kind) {
            case EventKind::PointerDown:
                PointerDown(root, e.position);
                break;
            case EventKind::PointerMove:
                PointerMove(e.position);
                break;
            case EventKind::PointerUp:
                PointerUp(root, e.position);
                break;
            case EventKind::Space:
                // A focused field types the space itself (it arrives as text).
                if (root && !TextFocus::Instance().Focused()) PressSpace();
                break;
            case EventKind::Escape:
                // With a field focused, Escape only takes the focus away; it needs another one to
                // reach the cancel button.
                if (TextFocus::Instance().Focused())
                    TextFocus::Instance().Focus(nullptr);
                else if (root)
                    PressEscape();
                break;
            case EventKind::Text:
                TextFocus::Instance().Type(e.text);
                break;
            case EventKind::Compose:
                TextFocus::Instance().Compose(e.text);
                break;
            case EventKind::Edit:
                TextFocus::Instance().Key(static_cast<EditKey>(e.key), e.shift);
                break;
            case EventKind::Wheel:
                Wheel(root, e.key);
                break;
        }
    }
    _processing.clear();
}

namespace {

std::weak_ptr<UiNode> WeakOf(UiNode* node) {
    // A node that no shared pointer owns gives an empty weak pointer, and so counts as no node.
    return node ? node->weak_from_this() : std::weak_ptr<UiNode>();
}

// The button a press on `hit` goes to: its nearest ancestor with a button, when interactable.
UiNode* ButtonOf(UiNode* hit) {
    for (UiNode* n = hit; n; n = n->Parent()) {
        // The search ends at the first button even when that is disabled, so a press on it does
        // not fall through to a button further up.
        if (n->Button) return n->Button->interactable ? n : nullptr;
    }
    return nullptr;
}

}  // namespace

void Input::PointerDown(UiNode* root, Vec2 p) {
    _position = p;
    _pressPosition = p;
    _held = true;
    _pressedThisFrame = true;
    _pressTravel = 0;
    _dragBegun = false;
    // Cleared here and not at the release, so DragScroll still answers after the pointer went up.
    _dragScroll.reset();
    UiNode* hit = root ? FindTargetAt(*root, p) : nullptr;
    _pressHit = WeakOf(hit);
    _pressTarget = WeakOf(ButtonOf(hit));
    // Told after the press target is set, as that is what it is given.
    TextFocus::Instance().OnPress(PressTarget());
}

void Input::PointerMove(Vec2 p) {
    // Followed without a press too, as the wheel looks under this position.
    _position = p;
    if (!_held) return;
    _pressTravel =
        std::max(_pressTravel, std::hypot(p.x - _pressPosition.x, p.y - _pressPosition.y));
    if (!_dragBegun && PressIsDrag()) BeginDrag(p);
}

void Input::BeginDrag(Vec2 p) {
    _dragBegun = true;
    ++_dragId;
    // The drag starts where the threshold was passed, not where the press began.
    _dragStart = p;
    // The innermost scroll view that moves the way the pointer went, else the innermost one.
    const bool across = std::abs(p.x - _pressPosition.x) >= std::abs(p.y - _pressPosition.y);
    // A tie counts as horizontal. A move of 8 across and 12 down wants a vertical view.
    const auto wanted = across ? UiScroll::Axis::Horizontal : UiScroll::Axis::Vertical;
    UiNode* innermost = nullptr;
    UiNode* along = nullptr;
    for (UiNode* n = _pressHit.lock().get(); n && !along; n = n->Parent()) {
        if (!n->Scroll) continue;
        if (!innermost) innermost = n;
        if (n->Scroll->axis == wanted) along = n;
    }
    _dragScroll = WeakOf(along ? along : innermost);
}

void Input::PointerUp(UiNode* root, Vec2 p) {
    // The release position counts as a move first, so a quick swipe with no move event in between
    // still becomes a drag and not a click.
    PointerMove(p);
    _releasedThisFrame = true;
    if (!_held) return;
    _held = false;
    // The drag scrolled: the button under it is not pressed.
    if (!_dragScroll.expired()) return;
    // A long drag with no scroll view around it gets here as well, and clicks if it ends over the
    // same button.
    auto down = _pressTarget.lock();
    if (!down || !root) return;
    // A click: released over the button it began on.
    if (FindButtonAt(*root, p) == down.get()) PressNode(*down);
}

void Input::Wheel(UiNode* root, int notches) {
    // A held press owns the scroll view it drags.
    if (!root || _held || notches == 0) return;
    // The innermost scroll view under the pointer; a popup in front of one keeps the wheel.
    for (UiNode* n = FindTargetAt(*root, _position); n; n = n->Parent()) {
        if (n->Scroll) {
            n->Scroll->Wheel(static_cast<float>(notches));
            return;
        }
    }
}

void Input::SetSpaceTarget(UiNode* node) {
    _spaceTarget.reset();
    if (!node) return;
    // The target is not kept alive: once its node is destroyed, Space does nothing.
    _spaceTarget = node->weak_from_this();
    if (_spaceTarget.expired()) {
        spdlog::warn("The Space key target \"{}\" is not held by the scene tree", node->Name);
    }
}

UiNode* Input::SpaceTarget() const {
    return _spaceTarget.lock().get();
}

void Input::PressSpace() {
    if (Blocked()) return;
    auto target = _spaceTarget.lock();
    if (!target) return;
    UiNode* root = target.get();
    while (root->Parent()) root = root->Parent();
    // As a press at its centre would: not through a popup.
    if (IsUncovered(*root, *target)) PressNode(*target);
}

void Input::PressEscape() {
    if (Blocked()) return;
    if (Scene* scene = SceneManager::Instance().Current()) {
        if (UiNode* cancel = FindCancelButton(scene->Root())) {
            PressNode(*cancel);
            return;
        }
    }
    // Called through a copy, as the handler may replace or clear the stored one while it runs.
    if (auto handler = _escape) handler();
}

void Input::ClearTargets() {
    TextFocus::Instance().Focus(nullptr);
    _spaceTarget.reset();
    _escape = nullptr;
    _pressTarget.reset();
    _pressHit.reset();
    _dragScroll.reset();
}

void Input::Reset() {
    ClearTargets();
    // The events being processed stay, since a handler may call this from within their loop. The
    // drag number is not set back either, so a later drag does not share one with an earlier drag.
    _queue.clear();
    _held = _pressedThisFrame = _releasedThisFrame = false;
    _position = _pressPosition = _dragStart = {};
    _pressTravel = 0;
    _dragBegun = false;
}

namespace {

// The front-most raycast target under `world` among `node` and its descendants.
UiNode* FrontTarget(UiNode& node, const Affine& toWorld, const LocalRect& bounds, Vec2 world,
                    float alpha) {
    if (!node.Active()) return nullptr;
    // Alpha multiplies down the tree: 0.02 inside 0.04 makes 0.0008, which is below the limit and
    // hides the whole branch.
    alpha *= node.Alpha;
    if (alpha <= 0.001f) return nullptr;  // faded out: invisible and not in the way
    // The point is taken into the node's own space, so the rect test also holds for a scaled or
    // rotated node. Points on the edge are inside.
    const Vec2 local = toWorld.Inverse().Apply(world);
    const bool inside = local.x >= bounds.x && local.x <= bounds.x + bounds.w &&
                        local.y >= bounds.y && local.y <= bounds.y + bounds.h;
    // Children may reach outside a node that does not clip, so they are searched even when the
    // point misses the node itself.
    if (!(node.ClipChildren || node.Scroll) || inside) {
        const auto& children = node.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            UiNode& child = **it;
            const Affine childToWorld = toWorld * ToParent(child, bounds);
            if (UiNode* hit =
                    FrontTarget(child, childToWorld, BoundsIn(child, bounds), world, alpha)) {
                return hit;
            }
        }
    }
    // A node that is no target lets the point through to what lies behind it.
    const bool target = (node.Image && node.Image->raycastTarget) || node.Button || node.Scroll;
    return inside && target ? &node : nullptr;
}

// Front to back: children (last first) before their parent. Stops at the first uncovered
// cancel button.
UiNode* FrontCancel(UiNode& root, UiNode& node, float alpha) {
    if (!node.Active()) return nullptr;
    alpha *= node.Alpha;
    if (alpha <= 0.001f) return nullptr;
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (UiNode* found = FrontCancel(root, **it, alpha)) return found;
    }
    const bool cancel = node.Button && node.Button->cancel && node.Button->interactable;
    return cancel && IsUncovered(root, node) ? &node : nullptr;
}

}  // namespace

UiNode* FindTargetAt(UiNode& root, Vec2 world) {
    const UiNode* parent = root.Parent();
    const LocalRect parentBounds = parent ? parent->LocalBounds() : ScreenRect;
    // Builds the transform from the root's space to the world by climbing its ancestors, so the
    // search may start in the middle of a tree. Their alpha and active state are not looked at.
    Affine toWorld = ToParent(root, parentBounds);
    for (const UiNode* p = parent; p; p = p->Parent()) {
        const UiNode* above = p->Parent();
        toWorld = ToParent(*p, above ? above->LocalBounds() : ScreenRect) * toWorld;
    }
    return FrontTarget(root, toWorld, BoundsIn(root, parentBounds), world, 1);
}

UiNode* FindButtonAt(UiNode& root, Vec2 world) {
    return ButtonOf(FindTargetAt(root, world));
}

bool IsUncovered(UiNode& root, UiNode& node) {
    const UiNode::Rect r = node.WorldRect();
    // Only the centre is tested: a node at x 100 with width 40 is asked about at 120. An image on
    // top of the button that is its own child does not cover it, as the hit climbs to the nearest
    // button. A disabled button never passes.
    return FindButtonAt(root, {r.x + r.w / 2, r.y + r.h / 2}) == &node;
}

UiNode* FindCancelButton(UiNode& root) {
    // The walk below checks only the root and its descendants, so an inactive ancestor has to be
    // ruled out first.
    for (const UiNode* n = root.Parent(); n; n = n->Parent()) {
        if (!n->Active()) return nullptr;
    }
    return FrontCancel(root, root, 1);
}

bool PressNode(UiNode& node) {
    // Checked at the time of the press, as the node may have been disabled or hidden since it was
    // picked.
    if (!node.Button || !node.Button->interactable || !node.ActiveInHierarchy()) return false;
    auto keep = node.weak_from_this().lock();  // a handler may destroy the node
    node.Button->Press();
    return true;
}

}  // namespace com::ostrune::fennicrest
