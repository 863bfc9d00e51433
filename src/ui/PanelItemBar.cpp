/*
 * Shows the owned items and essences as a row of slots and tells where the coins of an item start.
 * Entries groups the board's symbols by id, and Bind turns each group into a view named after its
 * id. GetPosition looks a slot up by that name, so it finds what the last Bind drew; Bind must run
 * again after the board changes.
 */
#include "ui/PanelItemBar.h"

#include <string>

#include "core/GameSlot.h"
#include "data/GameAssets.h"
#include "ui/PanelDetail.h"

namespace com::ostrune::fennicrest {

PanelItemBar::PanelItemBar(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _list.SetTemplate(&settings.Node("_list"));
    _anchorItem = &settings.Node("_anchorItem");
    Instance = this;
}

PanelItemBar::~PanelItemBar() {
    if (Instance == this) Instance = nullptr;
}

// Board symbols 5, 7, 5 give (5,2), (7,1) and then five empty (0,0) slots up to MinSlots; with
// more than seven ids nothing is padded. Needs an existing GameSlot, which Bind checks first.
std::vector<PanelItemBar::Entry> PanelItemBar::Entries() {
    std::vector<Entry> entries;
    for (const auto& s : GameSlot::Instance().Symbols) {
        if (s->IsMark()) continue;
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.first == s->DataID; });
        if (it == entries.end())
            entries.emplace_back(s->DataID, 1);
        else
            it->second += 1;
    }
    while (entries.size() < static_cast<size_t>(MinSlots)) entries.emplace_back(0, 0);
    return entries;
}

void PanelItemBar::Bind() {
    if (!GameSlot::InstancePtr()) return;
    _list.BindData(Entries(), [this](UiNode& view, const Entry& e) {
        auto [id, count] = e;
        // GetPosition finds the slot by this name, so the two must build it alike.
        view.Name = std::to_string(id);
        UiNode* icon = view.Find("icon");
        // Cleared before the early return below, so an empty slot does not keep the click of an
        // item shown there before.
        if (view.Button) view.Button->ClearHandlers();
        if (id == 0) {
            if (icon) icon->SetActive(false);
            return;
        }
        if (icon) {
            icon->SetActive(true);
            if (icon->Image) icon->Image->sprite = GameAssets::SpriteName(id);
            if (UiNode* lb = icon->Find("count"); lb && lb->Text) {
                lb->Text->text = count >= 2 ? std::to_string(count) : std::string();
                lb->SetActive(count >= 2);  // its badge goes with the number
            }
        }
        auto s = GameSlot::Instance().GetFirstInstance(id);
        // The mark follows the first copy alone, the same one that a click opens.
        if (UiNode* off = view.Find("icon/off")) off->SetActive(s && !s->active);
        if (view.Button && s) {
            int pid = s->DataID, iid = s->InstID;
            // Ids are captured rather than the symbol, which may leave the board before the click.
            // Closing the detail binds the bar again.
            view.Button->AddHandler([this, pid, iid] {
                if (auto* detail = PanelDetail::Instance)
                    detail->Popup(pid, iid, [this] { Bind(); });
            });
        }
    });
}

Vec2 PanelItemBar::GetPosition(int dataId) const {
    UiNode* root = _list.Root() ? _list.Root() : _list.Template()->Parent();
    UiNode* slot = root ? root->Find(std::to_string(dataId)) : nullptr;
    const auto anchor = [this] {
        auto r = _anchorItem->WorldRect();
        return Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    // No slot for the id, or a hidden one: the coins start from the centre of the anchor.
    if (!slot || !slot->ActiveInHierarchy()) return anchor();
    Vec2 p = slot->Position;
    p.y -= CoinDrop;
    const Vec2 at = root->LocalToWorld(p);
    // More slots than the bar shows scroll inside it: one out of view sends its coins from the
    // anchor rather than from beside the bar.
    if (const UiNode* view = root->Parent(); view && view->Scroll) {
        const auto r = view->WorldRect();
        if (at.x < r.x || at.x > r.x + r.w) return anchor();
    }
    return at;
}

}  // namespace com::ostrune::fennicrest
