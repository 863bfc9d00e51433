/*
 * Reads sprites, colours and buttons from layout fields, and keeps lists and tab rows in step with
 * their views. The field readers differ on bad input: a colour falls back to the caller's default,
 * while a missing button or an empty tab list throws with the layout's name. TabStrip reads its
 * fields once when constructed; Bind then fills the row for one selected index and moves the
 * highlight under that tab. The scroll helpers measure views that are already bound, so they
 * belong after the list's BindData.
 */
#include "ui/InventoryViews.h"

#include <algorithm>
#include <stdexcept>

#include "data/StringTable.h"
#include "engine/ui/RichMarkup.h"

namespace com::ostrune::fennicrest::inventory {

void SetSprite(UiNode* node, const std::string& sprite) {
    if (node && node->Image) node->Image->sprite = sprite;
}

std::string StringField(const PanelSettings& settings, std::string_view field) {
    auto values = settings.Strings(field);
    return values.empty() ? std::string() : values.front();
}

Color ColorField(UiNode& root, std::string_view field, Color fallback) {
    const auto* f = root.Field(field);
    if (!f) return fallback;
    // A string that fails to parse is not an array either, so it drops through to the fallback at
    // the end.
    Color c = fallback;
    if (f->is_string() && ParseHexColor(f->get<std::string>(), c)) return c;
    if (f->is_array() && (f->size() == 3 || f->size() == 4)) {
        // Alpha starts at 1 for the three-number form: [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1).
        // One entry that is not a number discards the whole colour, not just that part.
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < f->size(); ++i) {
            if (!(*f)[i].is_number()) return fallback;
            parts[i] = (*f)[i].get<float>();
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    return fallback;
}

UiNode& ButtonField(const PanelSettings& settings, std::string_view field,
                    std::string_view layout) {
    UiNode& node = settings.Node(field);
    if (!node.Button)
        throw std::runtime_error("layout " + std::string(layout) + ": " + std::string(field) +
                                 " must be a button");
    return node;
}

void SetPress(UiNode& view, std::function<void()> action) {
    if (!view.Button) return;
    view.Button->ClearHandlers();
    if (action) view.Button->AddHandler(std::move(action));
}

void FitScrollContent(const CollectionPanel& list, float margin) {
    UiNode* content = list.Root();
    UiNode* view = content ? content->Parent() : nullptr;
    if (!view || !view->Scroll) return;
    // The content hangs from the top of the view; measured in its own units.
    const LocalRect bounds = content->LocalBounds();
    const float top = bounds.y + bounds.h;
    float bottom = top;
    for (int i = 0; i < list.Count(); ++i) {
        const auto r = list.Pool()[i]->WorldRect();
        bottom = std::min(bottom, content->WorldToLocal(Vec2{r.x, r.y}).y);
    }
    // With the top at 0, the lowest view's bottom edge at -260 and a margin of 16, the height is
    // 276. Bounds 100 high then add 176 to Size.y; adding the difference avoids assuming that
    // Size.y equals the measured height. An empty list shrinks the content to 0.
    const float height = list.Count() > 0 ? top - bottom + margin : 0;
    content->Size.y += height - bounds.h;
    view->Scroll->SetOffset(view->Scroll->Offset());
}

void ScrollToTop(const CollectionPanel& list) {
    // While the list has no root, the template's parent stands in for the content node.
    UiNode* root =
        list.Root() ? list.Root() : (list.Template() ? list.Template()->Parent() : nullptr);
    UiNode* view = root ? root->Parent() : nullptr;
    if (view && view->Scroll) view->Scroll->SetOffset(0);
}

TabStrip::TabStrip(const PanelSettings& settings, UiNode& root, std::string_view layout) {
    if (const auto* tabs = root.Field("_tabs"); tabs && tabs->is_array())
        for (const auto& t : *tabs)
            if (t.is_object())
                _tabs.push_back(Tab{t.value("sprite", std::string()), t.value("name", 0)});
    if (_tabs.empty())
        throw std::runtime_error("layout " + std::string(layout) + ": _tabs lists no tab");
    _clrTabText1 = ColorField(root, "_clrTabText1", Color{0.3f, 0.16f, 0.05f, 1});
    _clrTabText2 = ColorField(root, "_clrTabText2", Color{0.4f, 0.25f, 0.12f, 1});
    _imgTab = &settings.Node("_imgTab");
    _tbList.SetTemplate(&settings.Node("_tbList"));
}

namespace {

Vec2 CentreOf(const UiNode& node) {
    const LocalRect r = node.LocalBounds();
    return node.LocalToWorld(Vec2{r.x + r.w / 2, r.y + r.h / 2});
}

}  // namespace

void TabStrip::Bind(int selected, std::function<void(int index)> onSelect) {
    _tbList.BindData(_tabs, [&](UiNode& view, const Tab& tab, int i) {
        const bool on = i == selected;
        if (UiNode* label = LabelOf(&view)) {
            label->Text->text = StringTable::Get(tab.name);
            label->Text->color = on ? _clrTabText1 : _clrTabText2;
        }
        // The selected tab lets the highlight behind it show through.
        if (UiNode* off = view.Find("off")) off->SetActive(!on);
        // The handler runs after Bind has returned, so it holds its own copies of onSelect and the
        // index.
        SetPress(view, [onSelect, i] { onSelect(i); });
    });
    // An index outside the tabs, such as -1, leaves every tab in its unselected look and the
    // highlight where it was.
    if (selected < 0 || selected >= static_cast<int>(_tabs.size())) return;
    SetSprite(_imgTab, _tabs[selected].sprite);
    // The highlight sits in the row's own frame, under the selected view.
    UiNode* parent = _imgTab->Parent();
    if (!parent) return;
    // Needs the bind above, which supplies the selected view. The highlight moves by the gap
    // between the two centres, in the parent's units: centres at 120 and 80 add 40 to Position.x,
    // whatever the two sizes are.
    const Vec2 want = parent->WorldToLocal(CentreOf(*_tbList.Pool()[selected]));
    const Vec2 now = parent->WorldToLocal(CentreOf(*_imgTab));
    _imgTab->Position.x += want.x - now.x;
    _imgTab->Position.y += want.y - now.y;
}

}  // namespace com::ostrune::fennicrest::inventory
