/*
 * Shows the slot board and plays the three waits of a spin: the reels turning, the wish animations
 * and the coins leaving their cells. Bind rebuilds the cells from the current marks, and the list
 * of slots it fills is what the spin and the triggers later walk through. The game loop awaits
 * ProcessSpin, ProcessAnim and ProcessCollectCoin, and the last of them keeps the coin records
 * from which a tapped cell explains its earnings. A press while a spin resolves raises the
 * scheduler's time scale, which UpdateHurry or the destructor puts back.
 */
#include "ui/PanelSlotMachine.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <memory>

#include "core/GameController.h"
#include "core/GameSlot.h"
#include "core/ValueCalculator.h"
#include "core/WishList.h"
#include "data/Extensions.h"
#include "data/GameAssets.h"
#include "data/GameTables.h"
#include "data/StringTable.h"
#include "data/SymbolTable.h"
#include "engine/Audio.h"
#include "engine/Preferences.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "engine/ui/Contrast.h"
#include "ui/CellLabels.h"
#include "ui/EndlessSign.h"
#include "ui/LayoutTexts.h"
#include "ui/PanelCoin.h"
#include "ui/PanelDetail.h"
#include "ui/PanelItemBar.h"
#include "ui/PanelOption.h"

namespace com::ostrune::fennicrest {

namespace {

bool ShowAnimation() {
    return PanelOption::ShowAnimation();
}

// Seeds a label with the colour the node shows now, so a symbol that sets no colour leaves it as
// it is. A missing node gives a default label.
CellLabel LabelOf(UiNode* node) {
    CellLabel label;
    if (node && node->Text) label.color = node->Text->color;
    return label;
}

}  // namespace

PanelSlotMachine::PanelSlotMachine(UiNode& root, PanelItemBar* itemBar, PanelCoin* coin)
    : _root(&root), _itemBar(itemBar), _coin(coin) {
    PanelSettings settings(root);
    _lbTurn = &settings.Node("_lbTurn");
    _goalFill = settings.OptionalNode("_goalFill");
    _lbRemove = &settings.Node("_lbRemove");
    _lbReroll = &settings.Node("_lbReroll");
    _slotGird.SetTemplate(&settings.Node("_slotGird"));
    _extrRoot = &settings.Node("_extrRoot");
    _btSpin = &settings.Node("_btSpin");
    // The member's initial value is passed as the fallback here and for the timings below, so a
    // layout needs to name only what it changes.
    _slotSize = settings.Vector("_slotSize", _slotSize);
    _coinSounds = settings.Strings("_coinSounds");
    // ProcessCollectCoin clamps its sound index to the size minus one, which has no valid result
    // for an empty list, so the layout is refused here.
    if (_coinSounds.empty()) throw std::runtime_error("layout " + root.Name + ": no _coinSounds");
    _spinSpeed = settings.Float("_spinSpeed", _spinSpeed);
    _spinTime = settings.Float("_spinTime", _spinTime);
    _bounceTime = settings.Float("_bounceTime", _bounceTime);
    _bounceHeight = settings.Float("_bounceHeight", _bounceHeight);
    _columnDelay = settings.Float("_columnDelay", _columnDelay);
    if (auto sp = settings.Strings("_spSpinReady"); !sp.empty()) _spSpinReady = sp.front();
    if (auto sp = settings.Strings("_spSpinBusy"); !sp.empty()) _spSpinBusy = sp.front();
    // Set only after the layout check above: the destructor does not run for a constructor that
    // throws, so an earlier assignment could leave a dangling pointer.
    Instance = this;

    // What the panel does when it first becomes active.
    if (_btSpin->Button) _btSpin->Button->SetHandler([this] { OnSpinClick(); });
    ApplyLayoutTexts(*_btSpin);  // its label, which the tutorial names
    // The order matters: Trigger uses the numeric value of SlotAnimType as the index into this
    // array, and BindCell uses entry 0 to reset a cell.
    _animId = {"idle", "circle", "updown", "shake"};
    ApplyLayoutTexts(root);
    _earned = settings.OptionalNode("_earned");
    if (_earned) {
        _earned->SetActive(false);
        if (_earned->Button) _earned->Button->SetHandler([this] { HideEarned(); });
    }
}

PanelSlotMachine::~PanelSlotMachine() {
    // The column routines hold a pointer to this panel, so they are stopped before its members go.
    _routines.StopAll();
    // The time scale belongs to the shared scheduler and would otherwise stay raised after the
    // panel is gone.
    if (_hurrying) Scheduler::Instance().SetTimeScale(_scaleBeforeHurry);
    // Another panel may have taken over Instance by now, and its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void PanelSlotMachine::PlayEffect(const std::string& clip) {
    if (clip.empty()) return;
    auto& audio = Audio::Backend();
    float volume = Preferences::Instance().GetInt("SoundsOn", 1) == 1 ? 1.0f : 0.0f;
    // Stays the choice when all the effect channels are busy, so a new effect then goes to the
    // first one rather than being dropped.
    int channel = FirstEffectChannel;
    for (int ch = FirstEffectChannel; ch < FirstEffectChannel + EffectChannels; ++ch) {
        if (!audio.IsPlaying(ch)) {
            channel = ch;
            break;
        }
    }
    audio.PlayClip(clip, volume, false, channel);
}

UiNode& PanelSlotMachine::Grid() const {
    return _slotGird.Root() ? *_slotGird.Root() : *_slotGird.Template()->Parent();
}

// One button serves both purposes. Hurry checks for itself that a spin is resolving, so a press at
// any other time falls through without effect.
void PanelSlotMachine::OnSpinClick() {
    auto* controller = GameController::InstancePtr();
    if (!controller) return;
    if (controller->WaitingForSpin())
        controller->Spin();
    else
        Hurry();
}

namespace {

// The Placed step is the span in which presses hurry the spin instead of acting on the board; Bind
// also uses it to tell that the last spin's coin records are out of date.
bool SpinResolving() {
    const auto* controller = GameController::InstancePtr();
    return controller && controller->Step == GameController::Placed;
}

}  // namespace

void PanelSlotMachine::Hurry() {
    // Without the first test a second press would save the raised speed as the normal one: from 1
    // the scale goes to 40, and a repeat would save 40 and set 1600.
    if (_hurrying || !SpinResolving()) return;
    auto& scheduler = Scheduler::Instance();
    _scaleBeforeHurry = scheduler.TimeScale();
    scheduler.SetTimeScale(_scaleBeforeHurry * HurryScale);
    _hurrying = true;
}

void PanelSlotMachine::UpdateHurry() {
    if (!_hurrying || SpinResolving()) return;
    _hurrying = false;
    auto& scheduler = Scheduler::Instance();
    // Fast play switched meanwhile has set a speed of its own.
    if (scheduler.TimeScale() == _scaleBeforeHurry * HurryScale)
        scheduler.SetTimeScale(_scaleBeforeHurry);
}

void PanelSlotMachine::ShowSpinReady(bool ready) {
    const std::string& sprite = ready ? _spSpinReady : _spSpinBusy;
    // A layout that names no sprite for a state keeps the image it has.
    if (_btSpin->Image && !sprite.empty()) _btSpin->Image->sprite = sprite;
}

// Rebuilds everything shown from the model. Slots hold raw node pointers, so the old wrap copies
// are removed and the list is emptied before BindData calls BindCell, which appends a fresh slot
// per mark. Without a board the method stops with no slots.
void PanelSlotMachine::Bind() {
    if (_itemBar) _itemBar->Bind();
    HideEarned();
    // Outside a resolving spin the records stay, so that cells can still be asked what they earned
    // after a rebind.
    if (SpinResolving()) _spinCoins.clear();
    if (auto* c = GameController::InstancePtr()) {
        BindGoal(c->Money);
        if (_lbRemove->Text) _lbRemove->Text->text = std::to_string(c->TokenRemove);
        if (_lbReroll->Text) _lbReroll->Text->text = std::to_string(c->TokenReroll);
    }
    // The wrap copies were added to _extrRoot by BindCell and are not part of the grid's
    // collection, so they have to be removed by hand.
    for (auto& slot : _slots)
        if (slot.extra) _extrRoot->RemoveChild(*slot.extra);
    _slots.clear();
    if (!GameSlot::InstancePtr()) return;
    _slotGird.BindData(GameSlot::Instance().GetMarksInSlot(),
                       [this](UiNode& cell, const SymbolPtr& d) { BindCell(cell, d); });
}

void PanelSlotMachine::BindGoal(double shownMoney) {
    const auto* c = GameController::InstancePtr();
    const auto* task = c ? c->GetCurrentTask() : nullptr;
    const double goal = task ? task->goal : 0;
    BindTurnLabel(*_lbTurn, c ? SpinsLeft(*c) : 0, goal);
    if (!_goalFill || !_goalFill->Parent()) return;
    // No task, or a goal of zero, counts as met. This also avoids dividing by zero, and the clamp
    // keeps surplus money from stretching the bar past its track.
    const double share = goal > 0 ? std::clamp(shownMoney / goal, 0.0, 1.0) : 1.0;
    const float track = _goalFill->Parent()->RectSize().x - 2 * GoalFillInset;
    // With a parent 200 wide the track is 200 - 2 * 4 = 192, so 30 coins of a goal of 120 give a
    // share of 0.25 and a fill 48 wide. A parent narrower than the insets gives 0, not a negative
    // width.
    _goalFill->Size.x = static_cast<float>(share) * std::max(0.0f, track);
    _goalFill->SetActive(share > 0);
    if (_goalFill->Image) _goalFill->Image->color = share >= 1 ? GoalMetColor : GoalShortColor;
}

void PanelSlotMachine::BindCell(UiNode& cell, const SymbolPtr& d) {
    UiNode* icon = cell.Find("icon");
    cell.Name = std::to_string(d->InstID);
    cell.Position = Vec2{_slotSize.x * d->x, _slotSize.y * d->y};
    if (cell.Animator) cell.Animator->SetTrigger(_animId[0]);
    if (cell.Button) {
        // A cell node may be bound again, and AddHandler would then stack the new handler on the
        // old one with its outdated ids.
        cell.Button->ClearHandlers();
        // The ids are copied into the handler, so it keeps neither the symbol nor the reference d
        // alive past this call.
        int pid = d->DataID, iid = d->InstID;
        cell.Button->AddHandler([this, pid, iid] {
            // A tap on the board while the spin plays hurries it.
            if (SpinResolving()) return Hurry();
            if (pid == GameSlot::EmptyID) return;
            // The first tap after a spin tells what the cell earned; the box leads on to
            // the detail.
            if (_earnedFor != iid && ShowEarned(iid)) return;
            HideEarned();
            if (auto* detail = PanelDetail::Instance) detail->Popup(pid, iid, nullptr);
        });
    }
    UiNode* tl = icon ? icon->Find("TL") : nullptr;
    UiNode* tr = icon ? icon->Find("TR") : nullptr;
    UiNode* bl = icon ? icon->Find("BL") : nullptr;
    CellImage img{GameAssets::SpriteName(d->DataID), Color{}};
    if (icon && icon->Image) img.color = icon->Image->color;
    CellLabel lbTL = LabelOf(tl), lbTR = LabelOf(tr), lbBL = LabelOf(bl);
    // The symbol edits these local copies of sprite, colour and labels; nothing reaches the nodes
    // until the lines below write them back.
    d->HandleOnBind(img, lbTL, lbTR, lbBL);
    if (icon && icon->Image) {
        icon->Image->sprite = img.sprite;
        icon->Image->color = img.color;
    }
    ApplyCellLabel(tl, lbTL);
    ApplyCellLabel(tr, lbTR);
    ApplyCellLabel(bl, lbBL);

    // Cloned only after the icon and labels are written, so that the copy looks the same as the
    // cell when it scrolls into view.
    UiNodePtr copy = cell.Clone();
    copy->Position = Vec2{cell.Position.x, cell.Position.y + _slotSize.y * GameSlot::Height};
    UiNode& extra = _extrRoot->AddChild(std::move(copy));
    _slots.push_back(Slot{d, &cell, &extra});
}

// Wraps a height into the range from -0.8 to 1.8 board heights in steps of two, the length of a
// cell and its copy together. With a board 400 high, 900 lies above 720 and becomes 100. The range
// is wider than one step, so a wrapped value cannot bounce between the two loops.
Vec2 PanelSlotMachine::RoundToSlot(Vec2 p) const {
    float h = _slotSize.y * GameSlot::Height;
    // A board without height would make the loops below step by nothing and never end.
    if (h <= 0) return p;
    while (p.y < -0.8f * h) p.y += 2 * h;
    while (p.y > 1.8f * h) p.y -= 2 * h;
    return p;
}

// Places one column at an offset counted in rows, not pixels. Cell and copy are one board height
// apart and both wrap by two, so one follows the other through the view. At offset 0 each cell is
// back at the position BindCell gave it.
void PanelSlotMachine::SpinColumn(int x, float yOffset) {
    float h = _slotSize.y * GameSlot::Height;
    for (auto& slot : _slots) {
        if (slot.symbol->x != x) continue;
        Vec2 p{_slotSize.x * x, (yOffset + slot.symbol->y) * _slotSize.y};
        slot.transf->Position = RoundToSlot(p);
        if (slot.extra) slot.extra->Position = RoundToSlot(Vec2{p.x, p.y + h});
    }
}

Routine PanelSlotMachine::ProcessColumn(int x, std::shared_ptr<int> finished) {
    // Later columns run longer and so stop one after another. With the default values column 2
    // runs 0.4 + 0.1 * 2 = 0.6 seconds.
    float run = _spinTime + _columnDelay * x;
    auto place = [this, x](float offset) { SpinColumn(x, offset); };
    // The start offset grows with the run time, so all columns move at the same speed: 20 * 0.6 =
    // 12 rows for column 2. Ending on 0 leaves the symbols already bound in their own places.
    co_await TweenFloat(_spinSpeed * run, 0, run, Ease::Linear, place);
    // An even flash count ends the bounce back on offset 0.
    co_await TweenFloat(0, _bounceHeight, _bounceTime, Ease::OutFlash, place, EaseParams{4, 1});
    *finished += 1;
}

Routine PanelSlotMachine::ProcessSpin() {
    int width = GameSlot::Width;
    // Shared with the column routines, which the group runs separately, so the counter stays valid
    // even if this routine ends before them.
    auto finished = std::make_shared<int>(0);
    for (int i = 0; i < width; ++i)
        _routines.Start(ProcessColumn(i, finished), "PanelSlotMachine.ProcessColumn");
    while (*finished < width) co_await NextFrame{};
}

// Gathers the pending wish animations by source and kind, in the order first met. Targets 7 and 8
// of source 5 with one kind make one group, and source 6 makes another: normally they play in turn
// for 2 * 1.3 = 2.6 seconds, in fast play together for 0.8.
Routine PanelSlotMachine::ProcessAnim() {
    std::vector<AnimInfo> groups;
    WishList::Instance().ForeachModify([&groups](Wish& w) {
        if (w.anim == static_cast<int>(SlotAnimType::None)) return false;
        auto anim = static_cast<SlotAnimType>(w.anim);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const AnimInfo& g) {
            return g.source == w.source && g.anim == anim;
        });
        if (it == groups.end())
            groups.push_back(AnimInfo{w.source, anim, {w.target}});
        else
            it->targets.push_back(w.target);
        // Clearing the mark as it is gathered keeps the next pass from playing the same animation
        // again.
        w.anim = static_cast<int>(SlotAnimType::None);
        return false;
    });
    if (!PanelOption::Accelerate()) {
        for (auto& group : groups) co_await PlayAnim(std::move(group));
        co_return;
    }
    if (groups.empty()) co_return;
    for (auto& group : groups) Trigger(group);
    co_await WaitSeconds{FastAnimTime};
}

void PanelSlotMachine::Trigger(const AnimInfo& ai) {
    int index = static_cast<int>(ai.anim);
    // A kind without a name in _animId is logged and skipped; the caller still waits its usual
    // time.
    if (index < 0 || index >= static_cast<int>(_animId.size())) {
        spdlog::warn("PanelSlotMachine: unknown animation kind {}", index);
        return;
    }
    const std::string& trigger = _animId[index];
    for (auto& slot : _slots) {
        int iid = slot.symbol->InstID;
        // The source moves along with its targets, so one trigger shows both who acts and who is
        // affected.
        bool hit = iid == ai.source ||
                   std::find(ai.targets.begin(), ai.targets.end(), iid) != ai.targets.end();
        if (hit && slot.transf->Animator) slot.transf->Animator->SetTrigger(trigger);
    }
}

Routine PanelSlotMachine::PlayAnim(AnimInfo ai) {
    Trigger(ai);
    co_await WaitSeconds{AnimTime};
}

namespace {

// Gives an empty name when the board, the symbol, the table or its row is missing, so the text can
// still be built.
std::string SymbolName(int instId) {
    const auto* slot = GameSlot::InstancePtr();
    const auto s = slot ? slot->GetSymbol(instId) : nullptr;
    const auto* symbols = GameTables::Instance().GetTable<SymbolTable>();
    const auto* row = s && symbols ? symbols->Find(s->DataID) : nullptr;
    return row ? row->name : std::string();
}

}  // namespace

// Builds the box from the record ProcessCollectCoin kept for this cell. False means nothing was
// shown, and the cell's handler then goes straight to the detail.
bool PanelSlotMachine::ShowEarned(int instId) {
    if (!_earned) return false;
    const auto it = std::find_if(_spinCoins.begin(), _spinCoins.end(),
                                 [instId](const auto& c) { return c.target == instId; });
    if (it == _spinCoins.end() || it->parts.empty()) return false;
    std::string text = StringTable::Format(EarnedTextId, SymbolName(instId), it->coins);
    for (const auto& part : it->parts) {
        text +=
            part.isMult
                ? "  " + StringTable::Format(EarnedMultTextId, part.mult, SymbolName(part.source))
                : "  " + StringTable::Format(EarnedAddTextId, part.add, SymbolName(part.source));
    }
    UiNode* label = _earned->Find("text");
    if (label && label->Rich) label->Rich->markup = Extensions::DecodeSymbolString(text);
    if (label && label->Text) label->Text->text = text;
    if (UiNode* detail = _earned->Find("detail"); detail && detail->Button) {
        const auto* slot = GameSlot::InstancePtr();
        const auto s = slot ? slot->GetSymbol(instId) : nullptr;
        const int pid = s ? s->DataID : 0;
        // The box is shared by all cells, so its button is pointed anew at the cell being
        // explained.
        detail->Button->SetHandler([this, pid, instId] {
            HideEarned();
            if (auto* panel = PanelDetail::Instance) panel->Popup(pid, instId, nullptr);
        });
    }
    _earned->SetActive(true);
    _earnedFor = instId;
    return true;
}

void PanelSlotMachine::HideEarned() {
    if (_earned) _earned->SetActive(false);
    // Forgetting the cell makes the next tap on it show the box again instead of opening the
    // detail.
    _earnedFor = 0;
}

namespace {

// The mark whose cell a symbol's coins leave from: an eaten mark's cell shows an empty mark
// by now, so its coins leave from the one that ate it.
SymbolPtr CoinOrigin(const SymbolPtr& s) {
    if (!s || !s->IsMark()) return s;
    auto& slot = GameSlot::Instance();
    const bool eaten =
        std::find(slot.Consumed.begin(), slot.Consumed.end(), s) != slot.Consumed.end();
    if (!eaten) return s;
    int eater = 0;
    // Used only to look: the wishes are not changed. Stopped ones are passed over, and eater stays
    // 0 when none matches.
    WishList::Instance().ForeachModify([&](Wish& w) {
        if (w.type == WishType::Consume && w.target == s->InstID && w.state != WishState::Stopped)
            eater = w.source;
        return false;
    });
    SymbolPtr by = eater ? slot.GetSymbol(eater) : nullptr;
    // If the eater cannot be found or is not itself a mark, the coins leave from the eaten symbol
    // after all.
    return by && by->IsMark() ? by : s;
}

}  // namespace

Routine PanelSlotMachine::ProcessCollectCoin() {
    // A local copy, since this routine is suspended between groups and must not depend on the
    // calculator's list staying unchanged.
    std::vector<ValueCalculator::Coin> coins;
    for (const auto& c : ValueCalculator::Instance().Coins)
        if (c.coins != 0) coins.push_back(c);
    _spinCoins = coins;
    // Puts equal values next to each other, smallest first, which the group test below relies on;
    // symbols of equal value keep their order.
    std::stable_sort(coins.begin(), coins.end(),
                     [](const auto& a, const auto& b) { return a.coins < b.coins; });
    PanelCoin* panel = _coin ? _coin : PanelCoin::Instance;
    bool show = ShowAnimation();
    // Fast play: every coin leaves at once, to the sound of the largest group.
    const bool together = show && PanelOption::Accelerate();
    int soundIndex = 0;
    std::string lastClip;
    for (size_t i = 0; i < coins.size(); ++i) {
        const auto& c = coins[i];
        auto s = CoinOrigin(GameSlot::Instance().GetSymbol(c.target));
        if (!panel) {
            // Without a coin panel the money is added directly, so the result does not depend on
            // the display.
            GameController::Instance().TurnMoney += c.coins;
        } else if (s && s->IsMark()) {
            // From the cell's middle: the label stays on its own cell, off its neighbours and
            // the goal line above the board.
            Vec2 grid{_slotSize.x * (s->x + 0.5f), _slotSize.y * (s->y + 0.5f)};
            panel->Collect(c.coins, Grid().LocalToWorld(grid));
        } else if (s) {
            panel->CollectFromItem(s->InstID, c.coins);
        } else {
            spdlog::warn("PanelSlotMachine: coins for unknown symbol {}", c.target);
            panel->BindTurnCoin(c.coins);
        }
        // Only the last coin of a run of equal values goes on to the sound and the pause. Values
        // 1, 1, 2, 5 form three groups: three sounds and 3 * 0.4 = 1.2 seconds.
        if (i + 1 < coins.size() && coins[i + 1].coins == c.coins) continue;
        // The sound follows the group's position, not its value; groups beyond the list repeat the
        // last sound.
        int k = std::clamp(soundIndex, 0, static_cast<int>(_coinSounds.size()) - 1);
        soundIndex += 1;
        lastClip = _coinSounds[k];
        if (show && !together) {
            if (PlaySound) PlaySound(lastClip);
            co_await WaitSeconds{CoinGroupPause};
        }
    }
    // With animations off or in fast play, the loop only remembered the clip, so the last group's
    // sound plays once here. It is empty when no coins were earned.
    if ((!show || together) && !lastClip.empty() && PlaySound) PlaySound(lastClip);
    if (together) co_await WaitSeconds{CoinGroupPause};
}

}  // namespace com::ostrune::fennicrest
