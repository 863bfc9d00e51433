/*
 * Fills a scrolling list with the symbols on the board that are not marks, grouped by id. A
 * per-frame routine calls Bind when the panel becomes visible, and a press on a view opens
 * PanelDetail, whose close callback calls Bind again.
 */
#include "ui/PanelItem.h"

#include <string>

#include "core/GameSlot.h"
#include "data/GameAssets.h"
#include "ui/PanelDetail.h"

namespace com::ostrune::fennicrest {

using namespace inventory;

PanelItem::PanelItem(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _btBack = &ButtonField(settings, "_btBack", "PanelItem");
    _list.SetTemplate(&settings.Node("_list"));
    Instance = this;

    // What the list does when it first becomes active.
    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
    _btBack->Button->SetHandler([this] { _root->SetActive(false); });
    _routines.Start(ProcessOnEnable(), "PanelItem.ProcessOnEnable");
}

PanelItem::~PanelItem() {
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

void PanelItem::Bind() {
    auto* slot = GameSlot::InstancePtr();
    if (!slot) return;
    auto entries = GroupById(slot->Symbols, [](const Symbol& s) { return !s.IsMark(); });
    _list.BindData(entries, [slot, this](UiNode& view, const std::pair<int, int>& e) {
        auto [id, count] = e;
        SetSprite(view.Find("icon"), GameAssets::SpriteName(id));
        SetLabel(view.Find("count"), std::to_string(count));
        auto s = slot->GetFirstInstance(id);
        if (UiNode* off = view.Find("off")) off->SetActive(s && !s->active);
        // Without an instance the detail page gets iid 0 and so offers no action.
        const int pid = s ? s->DataID : id, iid = s ? s->InstID : 0;
        SetPress(view, [this, pid, iid] {
            // The detail page can remove, use up or switch the symbol, so counts and marks are
            // rebuilt once it closes.
            if (auto* detail = PanelDetail::Instance) detail->Popup(pid, iid, [this] { Bind(); });
        });
    });
    FitScrollContent(_list);
}

Routine PanelItem::ProcessOnEnable() {
    bool wasActive = false;
    for (;;) {
        const bool active = _root->ActiveInHierarchy();
        // Binds on the change from hidden to visible, not in each visible frame.
        if (active && !wasActive) Bind();
        wasActive = active;
        co_await NextFrame{};
    }
}

}  // namespace com::ostrune::fennicrest
