/*
 * Fills the popup page of one symbol and keeps a back stack of the pages opened from it. Popup
 * pushes a page, and Bind fills the widgets from the prototype, the tables and the current board
 * and gives the button the action that suits the instance. Remove, Use and Toggle change the board
 * and then redraw through Bind, so the page shows the state after the change. A per-frame routine
 * turns taps on the description into OnClick, which pushes the tapped symbol's page; OnClose pops
 * one. Bind writes to the top of the stack, so a page must be pushed or uncovered before it is
 * bound.
 */
#include "ui/PanelDetail.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "core/PlayScreens.h"
#include "data/Extensions.h"
#include "data/GameAssets.h"
#include "data/GameTables.h"
#include "data/RareTable.h"
#include "data/StringTable.h"
#include "engine/Input.h"
#include "engine/ui/TextMeasurer.h"
#include "ui/CellLabels.h"
#include "ui/IconNames.h"
#include "ui/InventoryViews.h"
#include "ui/PanelItemBar.h"
#include "ui/PanelMessage.h"
#include "ui/PanelSlotMachine.h"

namespace com::ostrune::fennicrest {

using namespace inventory;

namespace {

// Was a symbol of this id in play in this run (eaten or removed since)?
bool WasInPlay(GameSlot* slot, int pid) {
    if (!slot) return false;
    for (const auto* list : {&slot->Consumed, &slot->Removed})
        for (const auto& s : *list)
            if (s->DataID == pid) return true;
    return false;
}

// The instance when it is still in play (not consumed, removed or replaced meanwhile).
SymbolPtr Owned(GameSlot* slot, int iid) {
    // Matches on InstID, which names one copy, where the count and WasInPlay match on DataID,
    // which all copies of a symbol share.
    if (!slot) return nullptr;
    for (const auto& s : slot->Symbols)
        if (s->InstID == iid) return s;
    return nullptr;
}

// Straight-line distance, so a diagonal drift counts by its length: 8 across and 8 down give about
// 11.3, which is past TapTravel although neither axis reaches 10.
float Travel(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

PanelDetail::PanelDetail(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _btClose = &ButtonField(settings, "_btClose", "PanelDetail");
    _lbTitle = &settings.Node("_lbTitle");
    _imgIcon = &settings.Node("_imgIcon");
    // Taken before the first Bind, which hands this colour to BindCellLabels; a layout without the
    // "TL" label keeps the default from the header.
    if (UiNode* corner = _imgIcon->Find("TL"); corner && corner->Text)
        _cornerInk = corner->Text->color;
    _imgRare = &settings.Node("_imgRare");
    _product = &settings.Node("_product");
    _lbDesc = &settings.Node("_lbDesc");
    _lbCount = &settings.Node("_lbCount");
    _button = &ButtonField(settings, "_button", "PanelDetail");
    _lbNone = &settings.Node("_lbNone");
    _spButton = StringField(settings, "_spButton");
    _spToggleOn = StringField(settings, "_spToggleOn");
    _spToggleOff = StringField(settings, "_spToggleOff");
    // Bind writes to Rich without a check, so a layout with a plain label has to fail here.
    if (!_lbDesc->Rich) throw std::runtime_error("layout PanelDetail: _lbDesc must be rich text");
    Instance = this;

    // What the popup does when it first becomes active.
    _root->Position = Vec2{0, 0};
    // Hidden until Popup. The tap routine starts now all the same and idles while the root is
    // inactive.
    _root->SetActive(false);
    _btClose->Button->SetHandler([this] { OnClose(); });
    _routines.Start(ProcessTap(), "PanelDetail.ProcessTap");
}

PanelDetail::~PanelDetail() {
    // The routine works on this object's members and must not resume once they are gone.
    _routines.StopAll();
    // A panel built later may already have taken over Instance; its pointer must survive this
    // destructor.
    if (Instance == this) Instance = nullptr;
}

// The stack is not cleared, so a Popup over an open page goes on top of it and closing leads back
// there first. There is just one close action: the newest replaces the one before and runs when
// the stack is empty.
void PanelDetail::Popup(int protoId, int instId, std::function<void()> onClose) {
    _onclose = std::move(onClose);
    _root->SetActive(true);
    _history.push_back(His{protoId, instId});
    Bind(protoId, instId);
}

// Redraws the whole page; `iid` 0 means no particular copy and leaves the button hidden. A missing
// prototype is no error: the title falls back to the id, the description is empty and no action is
// offered.
void PanelDetail::Bind(int pid, int iid) {
    // The entry follows the copy now shown. After a removal, BindFirstInstance passes another copy
    // or 0, and coming back to this page later must not bind the removed one.
    if (!_history.empty()) _history.back().iid = iid;
    auto* deck = GameDeck::InstancePtr();
    auto p = deck ? deck->GetPrototype(pid) : nullptr;
    const SymbolTable::Data* row = p ? p->D : nullptr;
    if (!row) spdlog::warn("PanelDetail: no prototype for symbol {}", pid);
    const RareTable* rares = GameTables::Instance().GetTable<RareTable>();
    const RareTable::Data* rare = rares && p ? rares->Find(p->rarity) : nullptr;

    SetLabel(_lbTitle, row ? row->name : std::to_string(pid));
    SetSprite(_imgIcon, GameAssets::SpriteName(pid));
    // Opened on an instance, the picture carries its own live counters, as its cell does.
    {
        auto* board = GameSlot::InstancePtr();
        // Null without a board or without an instance; the picture is then bound with no symbol to
        // take counters from.
        auto own = board && iid > 0 ? board->GetSymbol(iid) : nullptr;
        BindCellLabels(*_imgIcon, own.get(), _cornerInk);
    }
    SetSprite(_imgRare, rare ? rare->icon : std::string());
    _product->SetActive(p && p->type == SymbolType::Mark);
    SetLabel(_product, Extensions::ToSignString(row ? row->product : 0));

    auto* slot = GameSlot::InstancePtr();
    int count = 0;
    if (slot)
        for (const auto& s : slot->Symbols)
            if (s->DataID == pid) ++count;
    SetLabel(_lbCount, std::to_string(count));

    _button->SetActive(false);
    // "标记", "道具" or "精华": the page names the symbol by its kind.
    const std::string kind =
        StringTable::Get(MarkNameTextId + (p ? static_cast<int>(p->type) - 1 : 0));
    std::string none;
    // Stays empty while at least one copy is on the board, which clears the line left by the page
    // before; the branches below may still overwrite it.
    if (count == 0)
        none = StringTable::Format(WasInPlay(slot, pid) ? GoneTextId : NotOwnedTextId, kind);
    SetLabel(_lbNone, none);
    if (iid > 0 && p) {
        // Tested before the kind, so this id gets no remove button even if it is a mark.
        if (pid == GameSlot::LockID) {
            // No button for what cannot be done; the page says why.
            SetLabel(_lbNone, StringTable::Get(CannotRemoveTextId));
        } else if (p->type == SymbolType::Mark) {
            const int tokens =
                GameController::InstancePtr() ? GameController::Instance().TokenRemove : 0;
            // Without a token the button looks spent; a press still says why.
            BindButton(tokens > 0 ? _spButton : std::string(DisabledSprite),
                       StringTable::Format(RemoveTextId, tokens),
                       [this, pid, iid] { Remove(pid, iid); });
        } else if (row && row->usable != 0) {
            BindButton(_spButton, StringTable::Get(UseTextId), [this, pid, iid] { Use(pid, iid); });
        } else if (row && row->toggle != 0) {
            // The sprite shows what a press will do, not the present state: an active item gets
            // the "off" picture. The button carries no text.
            auto s = slot ? slot->GetSymbol(iid) : nullptr;
            BindButton(s && s->active ? _spToggleOff : _spToggleOn, std::string(),
                       [this, pid, iid] { Toggle(pid, iid); });
        } else {
            SetLabel(_lbNone, StringTable::Format(NoActionTextId, kind));
        }
    }
    _lbDesc->Rich->markup = row ? Extensions::DecodeSymbolString(row->desc) : std::string();
}

void PanelDetail::BindButton(const std::string& sprite, const std::string& text,
                             std::function<void()> action) {
    _button->SetActive(true);
    if (_button->Image) {
        _button->Image->sprite = sprite;
        // The sprites may differ in size, so the node is fitted again after each change of
        // picture.
        _button->Image->SetNativeSize(*_button);
    }
    SetLabel(_button, text);
    _button->Button->SetHandler(std::move(action));
}

// Used once a copy is gone: the page moves on to the next copy of the same symbol with its action,
// or to 0, which shows the page without a button.
void PanelDetail::BindFirstInstance(int pid) {
    auto* slot = GameSlot::InstancePtr();
    auto s = slot ? slot->GetFirstInstance(pid) : nullptr;
    Bind(pid, s ? s->InstID : 0);
}

// Checks the id and the token before asking, then checks again when the answer comes, since the
// board and the token count can change while the question is open.
void PanelDetail::Remove(int pid, int iid) {
    if (pid == GameSlot::LockID) {
        PanelMessage::ShowTip(StringTable::Get(CannotRemoveTextId), TipSeconds);
        return;
    }
    if (GameController::Instance().TokenRemove <= 0) {
        PanelMessage::ShowTip(StringTable::Get(NoTokenTextId), TipSeconds);
        return;
    }
    PanelMessage::ShowYesNo(StringTable::Get(AskRemoveTextId), [this, pid, iid](bool yes) {
        if (!yes) return;
        auto& controller = GameController::Instance();
        auto* slot = GameSlot::InstancePtr();
        // The answer may come after the board changed: spend nothing on a symbol that is gone.
        if (!Owned(slot, iid) || controller.TokenRemove <= 0) return;
        // The name is reported before the symbol is taken off the board, with the id in its place
        // when there is no table row.
        auto p = GameDeck::Instance().GetPrototype(pid);
        if (auto* a = PlayScreens::Current().Analytics)
            a->OnUseRemove(p && p->D ? p->D->name : std::to_string(pid));
        controller.TokenRemove -= 1;
        slot->Remove(iid, false, nullptr);
        if (auto* board = PanelSlotMachine::Instance) board->Bind();
        // The popup may have been closed while the question was open; a hidden page is left alone.
        if (_root->Active()) BindFirstInstance(pid);
    });
}

void PanelDetail::Use(int pid, int iid) {
    PanelMessage::ShowYesNo(StringTable::Get(AskUseTextId), [this, pid, iid](bool yes) {
        if (!yes) return;
        auto* slot = GameSlot::InstancePtr();
        // As in Remove, the copy may have left the board before the answer; nothing is then
        // reported or used.
        if (!Owned(slot, iid)) return;
        auto p = GameDeck::Instance().GetPrototype(pid);
        if (auto* a = PlayScreens::Current().Analytics)
            a->OnUseItem(p && p->D ? p->D->name : std::to_string(pid));
        slot->OnUse(iid);
        if (auto* bar = PanelItemBar::Instance) bar->Bind();
        if (_root->Active()) BindFirstInstance(pid);
    });
}

// Asks no question, as a second press switches the item back. The flag is flipped before OnToggle,
// so the board is told the new state, and the last Bind swaps the button's picture.
void PanelDetail::Toggle(int pid, int iid) {
    auto* slot = GameSlot::InstancePtr();
    auto s = slot ? slot->GetSymbol(iid) : nullptr;
    if (!s) return;
    s->active = !s->active;
    slot->OnToggle(iid, s->active);
    // The item bar marks the switched-off items.
    if (auto* bar = PanelItemBar::Instance) bar->Bind();
    Bind(pid, iid);
}

// Goes back one page. Opened on A with B tapped in its text, the stack is A, B: the first close
// shows A again with its stored instance, the second empties the stack and hides the popup.
void PanelDetail::OnClose() {
    if (!_history.empty()) _history.pop_back();
    if (!_history.empty()) {
        Bind(_history.back().pid, _history.back().iid);
        return;
    }
    // The popup hides before the action runs: the action may open another page.
    _root->SetActive(false);
    // Moved to a local and the member cleared before the call, so the action can call Popup and
    // set a new close action without that one being wiped afterwards.
    if (auto onclose = std::move(_onclose)) {
        _onclose = nullptr;
        onclose();
    }
}

void PanelDetail::OnClick() {
    if (_history.empty()) return;
    // The picture is named, and its own page opens.
    const int id = NameIconAt(*_lbDesc, Input::Instance().PointerPosition());
    // 0 stands for no picture under the pointer. A tap on the page's own symbol is ignored too, or
    // the stack would grow by a copy of the same page.
    if (id == 0 || id == _history.back().pid) return;
    auto* deck = GameDeck::InstancePtr();
    if (!deck || !deck->GetPrototype(id)) return;
    // A page reached through the text has no instance, so it informs but offers no action.
    _history.push_back(His{id, 0});
    Bind(id, 0);
}

// Runs once a frame for the life of the panel. A tap is a press and a release, both while the page
// is up, less than TapTravel apart: a drift of 6 and 7 is about 9.2 and counts, 6 and 8 is exactly
// 10 and does not.
Routine PanelDetail::ProcessTap() {
    auto& input = Input::Instance();
    bool wasUp = false;
    for (;;) {
        // Only presses made while the page was already up count: the release of the press
        // that opened it is no tap on the description.
        const bool up = _root->ActiveInHierarchy();
        if (up && wasUp) {
            // The press is handled before the release, so a quick tap with both in one frame still
            // counts.
            if (input.PointerPressedThisFrame()) {
                _lastMousePoint = input.PressPosition();
                _pressSeen = true;
            }
            if (input.PointerReleasedThisFrame() && _pressSeen) {
                _pressSeen = false;
                if (Travel(input.PointerPosition(), _lastMousePoint) < TapTravel) OnClick();
            }
        } else {
            // A press whose page closes under it is dropped, so its release cannot count as a tap
            // on a page opened afterwards.
            _pressSeen = false;
        }
        wasUp = up;
        co_await NextFrame{};
    }
}

}  // namespace com::ostrune::fennicrest
