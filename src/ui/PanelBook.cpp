/*
 * Lists one type of symbol per tab and opens a detail page for those the player knows: the ones
 * with a record in the archive or present on the current board. Bind rebuilds the tabs, the count
 * and the rows from the tables, the archive and the board, both on opening and on a tab change.
 * Pressing a known entry marks its record, if it has one, as visited and hides its badge.
 */
#include "ui/PanelBook.h"

#include <vector>

#include "core/GameSlot.h"
#include "data/GameAssets.h"
#include "data/GameTables.h"
#include "data/StringTable.h"
#include "data/SymbolTable.h"
#include "save/ArchiveManager.h"
#include "ui/PanelDetail.h"

namespace com::ostrune::fennicrest {

using namespace inventory;

namespace {

// Null without an archive or a record. The pointer leads into the archive's own list, so use it at
// once and don't store it.
ArchiveManager::BookedSymbol* BookedRecord(int id) {
    if (!ArchiveManager::Initialized()) return nullptr;
    for (auto& b : ArchiveManager::Archive().bookedSymbols)
        if (b.id == id) return &b;
    return nullptr;
}

// On the board now: a starting symbol is the player's without ever being picked.
bool InPlay(int id) {
    auto* slot = GameSlot::InstancePtr();
    if (!slot) return false;
    for (const auto& s : slot->Symbols)
        if (s->DataID == id) return true;
    return false;
}

}  // namespace

PanelBook::PanelBook(UiNode& root) : _root(&root), _tabs(PanelSettings(root), root, "PanelBook") {
    PanelSettings settings(root);
    _btBack = &ButtonField(settings, "_btBack", "PanelBook");
    _list.SetTemplate(&settings.Node("_list"));
    _spLock = StringField(settings, "_spLock");
    _lbCollected = settings.OptionalNode("_lbCollected");
    Instance = this;

    // What the book does when it first becomes active.
    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
    _btBack->Button->SetHandler([this] { OnBack(); });
}

PanelBook::~PanelBook() {
    if (Instance == this) Instance = nullptr;
}

void PanelBook::Popup(std::function<void()> onClosed) {
    _onClosed = std::move(onClosed);
    _root->SetActive(true);
    Bind();
}

void PanelBook::Bind() {
    _tabs.Bind(_inxTable, [this](int i) {
        _inxTable = i;
        ScrollToTop(_list);
        Bind();
    });
    // Tab 0 shows type 1, the other tab type 2.
    const int type = _inxTable == 0 ? 1 : 2;
    std::vector<const SymbolTable::Data*> rows;
    // Ids up to 1000 are left out: 1000 is skipped, 1001 kept. Without the table the list stays
    // empty.
    if (const auto* table = GameTables::Instance().GetTable<SymbolTable>())
        for (const auto& row : table->Table)
            if (row.id > 1000 && row.type == type) rows.push_back(&row);
    int known = 0;
    for (const auto* row : rows)
        if (BookedRecord(row->id) || InPlay(row->id)) ++known;
    if (_lbCollected)
        SetLabel(_lbCollected,
                 StringTable::Format(CollectedTextId, known, static_cast<int>(rows.size())));
    _list.BindData(rows, [this](UiNode& view, const SymbolTable::Data* row) {
        // A reused view may still carry another row's action; cleared first, it leaves a locked
        // entry with no press after the early return below.
        SetPress(view, nullptr);
        UiNode* icon = view.Find("icon");
        UiNode* red = view.Find("red");
        SetSprite(icon, _spLock);
        if (red) red->SetActive(false);
        const ArchiveManager::BookedSymbol* booked = BookedRecord(row->id);
        if (!booked && !InPlay(row->id)) return;
        SetSprite(icon, GameAssets::SpriteName(row->id));
        // A symbol known only from the board has no record and so gets no badge.
        if (red) red->SetActive(booked && !booked->visit);
        const int id = row->id;
        SetPress(view, [this, id, red] { OnEntry(id, red); });
    });
    // After BindData, since the height depends on the views now active.
    FitScrollContent(_list);
}

void PanelBook::OnEntry(int id, UiNode* red) {
    // Looked up again: the archive may have been reloaded since the bind.
    if (auto* booked = BookedRecord(id)) booked->visit = true;
    if (red) red->SetActive(false);
    if (auto* detail = PanelDetail::Instance) detail->Popup(id, 0, nullptr);
}

void PanelBook::OnBack() {
    // Hidden first, so that the callback finds the book closed.
    _root->SetActive(false);
    if (_onClosed) _onClosed();
}

}  // namespace com::ostrune::fennicrest
