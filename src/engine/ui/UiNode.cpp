/*
 * Keeps the element tree linked, finds and copies nodes in it, and turns node coordinates into
 * screen coordinates. A parent owns its children through shared pointers while a child points back
 * with a raw one, so the code that adds, removes or clones must change both sides together.
 * Rectangles are worked out on request from the top of the tree down, with nothing cached, so a
 * changed anchor or size shows in the next call.
 */
#include "engine/ui/UiNode.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiTransform.h"

namespace com::ostrune::fennicrest {

namespace {

// Calls f on each non-empty segment of a '/'-separated path; stops when f returns false.
template <class F>
bool ForEachSegment(std::string_view path, F&& f) {
    // Empty segments are skipped, so "a//b/" visits a and b, and an empty path calls nothing and
    // returns true.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto segment = path.substr(0, slash);
        if (!segment.empty() && !f(segment)) return false;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return true;
}

}  // namespace

const nlohmann::ordered_json* UiNode::Fields() const {
    return FieldsJson.is_object() ? &FieldsJson : nullptr;
}

const nlohmann::ordered_json* UiNode::Field(std::string_view name) const {
    if (!FieldsJson.is_object()) return nullptr;
    // The pointer leads into FieldsJson, so changing that object can invalidate it. A field
    // present with the value null still gives a non-null pointer.
    auto it = FieldsJson.find(name);
    return it == FieldsJson.end() ? nullptr : &*it;
}

bool UiNode::ActiveInHierarchy() const {
    for (const UiNode* n = this; n; n = n->_parent) {
        if (!n->_active) return false;
    }
    return true;
}

UiNode& UiNode::AddChild(UiNodePtr child) {
    if (child->_parent == this) {
        child->SetAsLastSibling();
        return *child;
    }
    if (child->_parent) {
        // Keep it alive while it moves.
        UiNodePtr keep = child;
        child->_parent->RemoveChild(*child);
    }
    child->_parent = this;
    _children.push_back(child);
    return *_children.back();
}

UiNode& UiNode::AddChild(std::string name) {
    return AddChild(std::make_shared<UiNode>(std::move(name)));
}

void UiNode::RemoveChild(UiNode& child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [&](const UiNodePtr& c) { return c.get() == &child; });
    if (it == _children.end()) return;
    // Without it the erase could destroy the child before its parent pointer is cleared.
    UiNodePtr keep = *it;  // the caller may hold only a reference
    _children.erase(it);
    child._parent = nullptr;
}

void UiNode::DestroyChildren() {
    // The list is emptied first, so this node has no children by the time they are released at the
    // end of the method. Children still held elsewhere live on without a parent.
    auto children = std::exchange(_children, {});
    for (auto& c : children) c->_parent = nullptr;
}

UiNode* UiNode::Find(std::string_view path) {
    return const_cast<UiNode*>(static_cast<const UiNode*>(this)->Find(path));
}

const UiNode* UiNode::Find(std::string_view path) const {
    const UiNode* node = this;
    // Takes the first match at each level and does not go back: with two children named b,
    // "b/coin" fails if only the second has a coin. An empty path gives this node itself.
    const bool found = ForEachSegment(path, [&](std::string_view name) {
        const UiNode* next = nullptr;
        for (const auto& c : node->_children) {
            if (c->Name == name) {
                next = c.get();
                break;
            }
        }
        node = next;
        return next != nullptr;
    });
    return found ? node : nullptr;
}

UiNode* UiNode::FindDescendant(std::string_view name) {
    for (auto& c : _children) {
        if (c->Name == name) return c.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child beats a direct second child.
        if (UiNode* deeper = c->FindDescendant(name)) return deeper;
    }
    return nullptr;
}

UiNodePtr UiNode::Clone() const {
    return CloneInto(nullptr);
}

UiNodePtr UiNode::CloneInto(UiNode* parent) const {
    auto copy = std::make_shared<UiNode>(Name);
    copy->AnchorMin = AnchorMin;
    copy->AnchorMax = AnchorMax;
    copy->Pivot = Pivot;
    copy->Position = Position;
    copy->Size = Size;
    copy->Scale = Scale;
    copy->Rotation = Rotation;
    copy->Alpha = Alpha;
    copy->ClipChildren = ClipChildren;
    copy->Image = Image;
    copy->Text = Text;
    copy->Rich = Rich;
    if (Button) {
        copy->Button.emplace();
        copy->Button->interactable = Button->interactable;
        copy->Button->cancel = Button->cancel;
    }
    if (Animator) copy->Animator.emplace();
    if (TextInput) {
        copy->TextInput = TextInput;
        copy->TextInput->OnChanged = nullptr;
    }
    if (Scroll) {
        copy->Scroll = Scroll;
        copy->Scroll->OnPageCentered = nullptr;
        // Ties the copied scroll to the new node, so that it moves the copy's content and not the
        // source's.
        copy->Scroll->Attach(copy.get());
    }
    copy->FieldsJson = FieldsJson;
    copy->_active = _active;
    copy->_parent = parent;
    copy->_children.reserve(_children.size());
    for (const auto& c : _children) copy->_children.push_back(c->CloneInto(copy.get()));
    return copy;
}

void UiNode::SetAsLastSibling() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const UiNodePtr& c) { return c.get() == this; });
    // Closes the gap and keeps the others in order: moving B in A B C D gives A C D B.
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void UiNode::SetAsFirstSibling() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const UiNodePtr& c) { return c.get() == this; });
    if (it != siblings.end()) std::rotate(siblings.begin(), it, it + 1);
}

int UiNode::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

std::string UiNode::Path() const {
    std::vector<const UiNode*> chain;
    for (const UiNode* n = this; n; n = n->_parent) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name;
    }
    return path;
}

LocalRect UiNode::LocalBounds() const {
    return BoundsIn(*this, _parent ? _parent->LocalBounds() : ScreenRect);
}

Vec2 UiNode::RectSize() const {
    const LocalRect r = LocalBounds();
    return {r.w, r.h};
}

namespace {

Affine LocalToWorldTransform(const UiNode& node) {
    const UiNode* parent = node.Parent();
    const LocalRect parentBounds = parent ? parent->LocalBounds() : ScreenRect;
    const Affine toParent = ToParent(node, parentBounds);
    // The node's own transform stands on the right, so a point goes through it first and then
    // through each ancestor up to the screen.
    return parent ? LocalToWorldTransform(*parent) * toParent : toParent;
}

}  // namespace

Vec2 UiNode::LocalToWorld(Vec2 p) const {
    return LocalToWorldTransform(*this).Apply(p);
}

Vec2 UiNode::WorldToLocal(Vec2 p) const {
    return LocalToWorldTransform(*this).Inverse().Apply(p);
}

UiNode::Rect UiNode::WorldRect() const {
    const Affine m = LocalToWorldTransform(*this);
    const LocalRect r = LocalBounds();
    // All four corners are needed since rotation can make any of them the outermost. A 100 x 100
    // square turned by 45 degrees gives a rect about 141 wide and high.
    const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}),
                             m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace com::ostrune::fennicrest
