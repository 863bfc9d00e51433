#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRichText.h"
#include "engine/ui/UiScroll.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class UiNode;
using UiNodePtr = std::shared_ptr<UiNode>;

// One element of the retained screen tree: an anchored rectangle with optional parts.
// Local coordinates of a node have their origin at its pivot.
class UiNode : public std::enable_shared_from_this<UiNode> {
  public:
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;  // bottom-left and size
        bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };

    UiNode() = default;
    explicit UiNode(std::string name) : Name(std::move(name)) {}
    UiNode(const UiNode&) = delete;
    UiNode& operator=(const UiNode&) = delete;

    std::string Name;
    // Anchored rectangle: anchors and pivot in 0..1 of the parent rect.
    Vec2 AnchorMin{0.5f, 0.5f}, AnchorMax{0.5f, 0.5f}, Pivot{0.5f, 0.5f};
    Vec2 Position;        // anchored position (offset of the pivot from the anchor point)
    Vec2 Size{100, 100};  // size when both anchors coincide; else added to the anchor span
    Vec2 Scale{1, 1};
    float Rotation = 0;         // degrees, counter-clockwise, about the pivot
    float Alpha = 1;            // multiplies into children (cross-fades)
    bool ClipChildren = false;  // children drawn only inside this rect (the reel window)
    std::optional<UiImage> Image;
    std::optional<UiText> Text;
    std::optional<UiRichText> Rich;
    std::optional<UiButton> Button;
    std::optional<UiAnimator> Animator;
    std::optional<UiScroll> Scroll;
    std::optional<UiTextInput> TextInput;
    // Panel settings from the layout's "fields" (an object, or null when none).
    nlohmann::ordered_json FieldsJson;

    // The "fields" object, nullptr when the layout gave none.
    const nlohmann::ordered_json* Fields() const;
    // One field by name, nullptr when absent.
    const nlohmann::ordered_json* Field(std::string_view name) const;

    bool Active() const { return _active; }
    void SetActive(bool on) { _active = on; }
    bool ActiveInHierarchy() const;

    UiNode* Parent() const { return _parent; }
    const std::vector<UiNodePtr>& Children() const { return _children; }
    // Appends `child`, taking it from its former parent.
    UiNode& AddChild(UiNodePtr child);
    UiNode& AddChild(std::string name);
    void RemoveChild(UiNode& child);
    void DestroyChildren();
    // "b/coin/product": names separated by '/', relative to this node; nullptr if absent.
    // The first child of a name wins.
    UiNode* Find(std::string_view path);
    const UiNode* Find(std::string_view path) const;
    // The first node of that name anywhere below, depth first.
    UiNode* FindDescendant(std::string_view name);
    // Deep copy (handlers are not copied; animators start at rest).
    UiNodePtr Clone() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    int SiblingIndex() const;
    // Names from the top-most ancestor down, '/'-separated (for messages).
    std::string Path() const;

    // The node's own rect in local coordinates (origin at the pivot).
    LocalRect LocalBounds() const;
    // Width and height of the rect (anchor span plus Size).
    Vec2 RectSize() const;
    // World (logical screen) rect and point conversions. A node without parent is placed in the
    // logical screen rect.
    Rect WorldRect() const;
    Vec2 LocalToWorld(Vec2 p) const;
    Vec2 WorldToLocal(Vec2 p) const;

  private:
    UiNodePtr CloneInto(UiNode* parent) const;

    bool _active = true;
    UiNode* _parent = nullptr;
    std::vector<UiNodePtr> _children;
};

}  // namespace com::ostrune::fennicrest
