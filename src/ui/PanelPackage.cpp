/*
 * Lists the symbols of the current board on three tabs, grouped by id with a count each. Bind
 * rebuilds the whole view from the board, and it is called when the panel becomes active, when a
 * tab is picked and from the detail popup's callback. A routine started in the constructor watches
 * for the activation, so code that opens the panel only has to activate its root.
 */
#include "ui/PanelPackage.h"

#include <string>

#include "core/GameSlot.h"
#include "data/GameAssets.h"
#include "data/StringTable.h"
#include "ui/PanelChoose.h"
#include "ui/PanelDetail.h"

namespace com::ostrune::fennicrest {

using namespace inventory;

PanelPackage::PanelPackage(UiNode& root)
    : _root(&root), _tabs(PanelSettings(root), root, "PanelPackage") {
    PanelSettings settings(root);
    _btBack = &ButtonField(settings, "_btBack", "PanelPackage");
    _list.SetTemplate(&settings.Node("_list"));
    _lbTotal = &settings.Node("_lbTotal");
    Instance = this;

    // What the package does when it first becomes active.
    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
    _btBack->Button->SetHandler([this] { _root->SetActive(false); });
    _inxTable = 0;
    _routines.Start(ProcessOnEnable(), "PanelPackage.ProcessOnEnable");
}

PanelPackage::~PanelPackage() {
    // The routine reads members of this panel on each frame, so it must stop before they are
    // destroyed.
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

void PanelPackage::Bind() {
    _tabs.Bind(_inxTable, [this](int i) {
        // The index is stored before Bind runs again, as Bind chooses its source list from it.
        _inxTable = i;
        ScrollToTop(_list);
        Bind();
    });
    auto* slot = GameSlot::InstancePtr();
    // Without a board the tabs are bound but the list keeps what it showed before.
    if (!slot) return;
    const SymbolList& source = _inxTable == 0   ? slot->Symbols
                               : _inxTable == 1 ? slot->Consumed
                                                : slot->Removed;
    // Skips cells holding the empty id as well as symbols that are not marks; each entry is an
    // (id, count) pair.
    auto entries = GroupById(
        source, [](const Symbol& s) { return s.IsMark() && s.DataID != GameSlot::EmptyID; });
    // Summed up while the rows are bound: counts of 3 and 2 give 5. The row callback holds a
    // reference to this local, so it must not run after Bind returns.
    int total = 0;
    _list.BindData(entries, [this, &total](UiNode& view, const std::pair<int, int>& e) {
        auto [id, count] = e;
        SetSprite(view.Find("icon"), GameAssets::SpriteName(id));
        SetLabel(view.Find("count"), std::to_string(count));
        total += count;
        SetPress(view, [this, id = id] { OnDetailOpen(id); });
    });
    FitScrollContent(_list);
    SetLabel(_lbTotal, StringTable::Format(TotalTextId, total));
}

void PanelPackage::OnDetailOpen(int dataId) {
    // 0 stands for "no particular instance" and stays when there is no board, no match or an open
    // offer.
    int instance = 0;
    // While an offer is open the board must not change under it: no action then.
    const bool choosing =
        PanelChoose::Instance && PanelChoose::Instance->Root().ActiveInHierarchy();
    if (auto* slot = GameSlot::InstancePtr(); slot && !choosing)
        if (auto s = slot->GetFirstInstance(dataId)) instance = s->InstID;
    if (auto* detail = PanelDetail::Instance) detail->Popup(dataId, instance, [this] { Bind(); });
}

// Binds only on the change from inactive to active, not on each frame the panel is open. Activity
// is read through the hierarchy, so showing a hidden parent counts too.
Routine PanelPackage::ProcessOnEnable() {
    bool wasActive = false;
    for (;;) {
        const bool active = _root->ActiveInHierarchy();
        if (active && !wasActive && GameSlot::InstancePtr()) Bind();
        wasActive = active;
        co_await NextFrame{};
    }
}

}  // namespace com::ostrune::fennicrest
