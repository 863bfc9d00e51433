#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// A pooled list view: binds a collection to reusable item views. The template is the first
// view of the pool; views beyond the last bound element are hidden, never destroyed, so
// every bind callback replaces the press handlers of the views it touches.
//
// The root may carry a "layout" field that places the active views after each bind:
//   {"layout": {"kind": "horizontal"|"vertical"|"grid", "cell": [w, h], "spacing": [x, y],
//               "columns": n, "origin": [x, y]}}
// Without one the views keep the positions their owner gives them.
class CollectionPanel {
  public:
    CollectionPanel() = default;
    explicit CollectionPanel(UiNode* itemTemplate) : _itemTemplate(itemTemplate) {}

    void SetTemplate(UiNode* itemTemplate);
    UiNode* Template() const { return _itemTemplate; }

    // Number of elements of the last bind.
    int Count() const { return _count; }
    // The template's parent, known from the first bind on.
    UiNode* Root() const { return _rootTransform; }
    // Every view under the root, in child order; the first `Count()` are the bound ones.
    const std::vector<UiNode*>& Pool() const { return _pool; }

    template <class Collection, class OnBind>
    void BindData(const Collection& data, OnBind&& onBind) {
        Begin(static_cast<int>(std::size(data)));
        int i = 0;
        for (const auto& element : data) {
            UiNode& view = ViewAt(i);
            if constexpr (std::invocable<OnBind&, UiNode&, decltype(element), int>)
                onBind(view, element, i);
            else
                onBind(view, element);
            ++i;
        }
        End();
    }

    template <class Collection>
    void BindData(const Collection& data) {
        BindData(data, [](UiNode&, const auto&, int) {});
    }

  private:
    void Begin(int count);
    UiNode& ViewAt(int index);
    void End();
    void RebuildLayout();

    UiNode* _itemTemplate = nullptr;
    UiNode* _rootTransform = nullptr;
    std::vector<UiNode*> _pool;
    int _count = 0;
};

// A panel's settings as its layout gives them in the root's "fields": node references are
// paths relative to the root; a missing required node is an error naming the layout node.
class PanelSettings {
  public:
    explicit PanelSettings(UiNode& root) : _root(&root) {}

    UiNode& Node(std::string_view field) const;
    // nullptr when the field is absent or names no node.
    UiNode* OptionalNode(std::string_view field) const;
    float Float(std::string_view field, float fallback) const;
    Vec2 Vector(std::string_view field, Vec2 fallback) const;
    std::vector<std::string> Strings(std::string_view field) const;
    bool Has(std::string_view field) const;

  private:
    const nlohmann::ordered_json* Field(std::string_view field) const;
    UiNode* _root;
};

}  // namespace com::ostrune::fennicrest
