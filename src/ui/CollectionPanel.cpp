/*
 * Fills pooled list views and reads panel settings from layout fields. BindData calls Begin to
 * adopt the root's children, ViewAt for each element in rising order, and End to hide the surplus
 * and place the rest. PanelSettings sends each lookup through Field, so a root without fields
 * behaves like one whose setting is absent.
 */
#include "ui/CollectionPanel.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <stdexcept>

namespace com::ostrune::fennicrest {

namespace {

Vec2 ReadVec2(const nlohmann::ordered_json& j, const char* key, Vec2 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2) return fallback;
    return Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

// Forgetting the root makes the next Begin adopt the children of the new template's parent. The
// old views are neither hidden nor destroyed here.
void CollectionPanel::SetTemplate(UiNode* itemTemplate) {
    _itemTemplate = itemTemplate;
    _rootTransform = nullptr;
    _pool.clear();
    _count = 0;
}

void CollectionPanel::Begin(int count) {
    if (!_itemTemplate) throw std::logic_error("CollectionPanel bound without an item template");
    _count = count;
    if (!_rootTransform) {
        _rootTransform = _itemTemplate->Parent();
        if (!_rootTransform) throw std::logic_error("CollectionPanel template has no parent");
        _pool.clear();
        // Taken once per template, so children that others add to the root later don't join the
        // pool.
        for (const auto& child : _rootTransform->Children()) _pool.push_back(child.get());
    }
}

UiNode& CollectionPanel::ViewAt(int index) {
    // The pool grows by one view at a time, which relies on the index rising from 0 without gaps:
    // with two views, index 2 appends a clone, while index 3 would be out of range.
    if (index == static_cast<int>(_pool.size())) {
        UiNode& view = _rootTransform->AddChild(_itemTemplate->Clone());
        _pool.push_back(&view);
    }
    UiNode& view = *_pool[index];
    view.SetActive(true);
    return view;
}

void CollectionPanel::End() {
    for (size_t i = static_cast<size_t>(_count); i < _pool.size(); ++i) _pool[i]->SetActive(false);
    RebuildLayout();
}

void CollectionPanel::RebuildLayout() {
    const auto* fields = _rootTransform->Fields();
    if (!fields) return;
    auto it = fields->find("layout");
    if (it == fields->end() || !it->is_object()) return;
    const auto& layout = *it;
    std::string kind = layout.value("kind", std::string("horizontal"));
    Vec2 cell = ReadVec2(layout, "cell", _itemTemplate->Size);
    Vec2 spacing = ReadVec2(layout, "spacing", Vec2{0, 0});
    Vec2 origin = ReadVec2(layout, "origin", Vec2{0, 0});
    // At least one column, because the grid divides by this number.
    int columns = std::max(1, layout.value("columns", 1));
    if (kind != "horizontal" && kind != "vertical" && kind != "grid") {
        spdlog::warn("CollectionPanel {}: unknown layout kind \"{}\"", _rootTransform->Name, kind);
        return;
    }
    // Views flow left to right and top to bottom from the origin, like a layout group.
    for (int i = 0; i < _count; ++i) {
        int col = 0, row = 0;
        if (kind == "horizontal")
            col = i;
        else if (kind == "vertical")
            row = i;
        else {
            col = i % columns;
            row = i / columns;
        }
        // Rows go down as y falls. In a grid of 3 columns with cells of 100 by 50, spacing 10 and
        // origin 0, view 4 is column 1, row 1, at (110, -60).
        _pool[i]->Position =
            Vec2{origin.x + col * (cell.x + spacing.x), origin.y - row * (cell.y + spacing.y)};
    }
}

const nlohmann::ordered_json* PanelSettings::Field(std::string_view field) const {
    const auto* fields = _root->Fields();
    if (!fields || !fields->is_object()) return nullptr;
    auto it = fields->find(std::string(field));
    return it == fields->end() ? nullptr : &*it;
}

bool PanelSettings::Has(std::string_view field) const {
    return Field(field) != nullptr;
}

UiNode* PanelSettings::OptionalNode(std::string_view field) const {
    const auto* f = Field(field);
    if (!f || !f->is_string()) return nullptr;
    const auto& path = f->get_ref<const std::string&>();
    // An empty path names the root itself; it doesn't count as missing.
    return path.empty() ? _root : _root->Find(path);
}

UiNode& PanelSettings::Node(std::string_view field) const {
    UiNode* node = OptionalNode(field);
    if (!node) {
        const auto* f = Field(field);
        // OptionalNode gives nullptr for several reasons, so the field is read again to tell an
        // absent one from a value that leads to no node.
        throw std::runtime_error("layout " + _root->Name + ": field " + std::string(field) +
                                 (f ? " names no node (" + f->dump() + ")" : " is missing"));
    }
    return *node;
}

float PanelSettings::Float(std::string_view field, float fallback) const {
    const auto* f = Field(field);
    return f && f->is_number() ? f->get<float>() : fallback;
}

Vec2 PanelSettings::Vector(std::string_view field, Vec2 fallback) const {
    const auto* f = Field(field);
    if (!f || !f->is_array() || f->size() != 2 || !(*f)[0].is_number() || !(*f)[1].is_number())
        return fallback;
    return Vec2{(*f)[0].get<float>(), (*f)[1].get<float>()};
}

std::vector<std::string> PanelSettings::Strings(std::string_view field) const {
    std::vector<std::string> out;
    const auto* f = Field(field);
    if (!f) return out;
    // A lone string is taken as a list of one. In an array, entries that aren't strings are
    // dropped, so "a", 3, "b" gives two.
    if (f->is_string()) {
        out.push_back(f->get<std::string>());
        return out;
    }
    if (f->is_array())
        for (const auto& e : *f)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

}  // namespace com::ostrune::fennicrest
