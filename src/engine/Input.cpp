#include "engine/Input.h"

#include <spdlog/spdlog.h>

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

void Input::ProcessFrame(UiNode* root) {
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    // Handlers may queue events: those wait for the next frame.
    _processing.swap(_queue);
    for (const Event& e : _processing) {
        switch (e.kind) {
            case EventKind::PointerDown:
                PointerDown(root, e.position);
                break;
            case EventKind::PointerMove:
                _position = e.position;
                break;
            case EventKind::PointerUp:
                PointerUp(root, e.position);
                break;
            case EventKind::Space:
                // A focused field types the space itself (it arrives as text).
                if (!TextFocus::Instance().Focused()) PressSpace();
                break;
            case EventKind::Escape:
                if (TextFocus::Instance().Focused())
                    TextFocus::Instance().Focus(nullptr);
                else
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
        }
    }
    _processing.clear();
}

void Input::PointerDown(UiNode* root, Vec2 p) {
    _position = p;
    _pressPosition = p;
    _held = true;
    _pressedThisFrame = true;
    UiNode* target = root ? FindButtonAt(*root, p) : nullptr;
    _pressTarget = target ? target->weak_from_this() : std::weak_ptr<UiNode>();
    TextFocus::Instance().OnPress(target);
}

void Input::PointerUp(UiNode* root, Vec2 p) {
    _position = p;
    _releasedThisFrame = true;
    if (!_held) return;
    _held = false;
    auto down = _pressTarget.lock();
    if (!down || !root) return;
    // A click: released over the button it began on.
    if (FindButtonAt(*root, p) == down.get()) PressNode(*down);
}

void Input::SetSpaceTarget(UiNode* node) {
    _spaceTarget.reset();
    if (!node) return;
    _spaceTarget = node->weak_from_this();
    if (_spaceTarget.expired()) {
        spdlog::warn("The Space key target \"{}\" is not held by the scene tree", node->Name);
    }
}

UiNode* Input::SpaceTarget() const {
    return _spaceTarget.lock().get();
}

void Input::PressSpace() {
    if (auto target = _spaceTarget.lock()) PressNode(*target);
}

void Input::PressEscape() {
    if (auto handler = _escape) handler();
}

void Input::ClearTargets() {
    TextFocus::Instance().Focus(nullptr);
    _spaceTarget.reset();
    _escape = nullptr;
    _pressTarget.reset();
}

void Input::Reset() {
    ClearTargets();
    _queue.clear();
    _held = _pressedThisFrame = _releasedThisFrame = false;
    _position = _pressPosition = {};
}

namespace {

// The front-most raycast target under `world` among `node` and its descendants.
UiNode* FrontTarget(UiNode& node, const Affine& toWorld, const LocalRect& bounds, Vec2 world,
                    float alpha) {
    if (!node.Active()) return nullptr;
    alpha *= node.Alpha;
    if (alpha <= 0.001f) return nullptr;  // faded out: invisible and not in the way
    const Vec2 local = toWorld.Inverse().Apply(world);
    const bool inside = local.x >= bounds.x && local.x <= bounds.x + bounds.w &&
                        local.y >= bounds.y && local.y <= bounds.y + bounds.h;
    if (!node.ClipChildren || inside) {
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
    const bool target = (node.Image && node.Image->raycastTarget) || node.Button;
    return inside && target ? &node : nullptr;
}

}  // namespace

UiNode* FindButtonAt(UiNode& root, Vec2 world) {
    const UiNode* parent = root.Parent();
    const LocalRect parentBounds = parent ? parent->LocalBounds() : ScreenRect;
    Affine toWorld = ToParent(root, parentBounds);
    for (const UiNode* p = parent; p; p = p->Parent()) {
        const UiNode* above = p->Parent();
        toWorld = ToParent(*p, above ? above->LocalBounds() : ScreenRect) * toWorld;
    }
    UiNode* hit = FrontTarget(root, toWorld, BoundsIn(root, parentBounds), world, 1);
    for (UiNode* n = hit; n; n = n->Parent()) {
        if (n->Button) return n->Button->interactable ? n : nullptr;
    }
    return nullptr;
}

bool PressNode(UiNode& node) {
    if (!node.Button || !node.Button->interactable || !node.ActiveInHierarchy()) return false;
    auto keep = node.weak_from_this().lock();  // a handler may destroy the node
    node.Button->Press();
    return true;
}

}  // namespace com::ostrune::fennicrest
