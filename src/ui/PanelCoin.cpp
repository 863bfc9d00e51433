/*
 * Shows the player's money and animates what a spin earns and what a payment costs. Collect sends
 * a label flying to the badge, or skips the flight when animation is off; either way BindTurnCoin
 * adds the amount to the controller's TurnMoney. ProcessGatherTurnMoney waits until no coin is in
 * flight and only then moves TurnMoney into Money. ProcessPay works the other way round: it
 * animates a deduction already made. The flights and the paid label run in _routines, and
 * _nTweening is the count that ties the flights to the gathering.
 */
#include "ui/PanelCoin.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/GameController.h"
#include "core/GameSlot.h"
#include "data/Extensions.h"
#include "data/StringTable.h"
#include "engine/Tween.h"
#include "save/ArchiveManager.h"
#include "ui/CollectionPanel.h"
#include "ui/PanelBook.h"
#include "ui/PanelItemBar.h"
#include "ui/PanelOption.h"
#include "ui/PanelSlotMachine.h"

namespace com::ostrune::fennicrest {

namespace {

// Truncation towards zero that saturates instead of overflowing.
int64_t Truncate(double v) {
    // NaN fails both comparisons below and would reach the cast, where converting it is undefined.
    if (std::isnan(v)) return 0;
    // This literal is not representable as a double and rounds up to 2^63, one past the largest
    // int64_t. Hence the test is >= rather than >, as casting 2^63 itself would overflow.
    constexpr double limit = 9223372036854775807.0;
    if (v >= limit) return std::numeric_limits<int64_t>::max();
    if (v <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Six significant digits in scientific form, as "1.23457E+10". Rounded on the decimal digits,
// a half away from zero, as the general format of the integer rounds: through a double, an
// exact tie such as 12345650000 went to the even digit.
std::string Scientific6(int64_t v) {
    const bool negative = v < 0;
    // The magnitude as unsigned: -INT64_MIN does not fit the signed type.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(magnitude);
    // The power of ten of the first digit: 12345650000 has 11 digits, so 10.
    int exponent = static_cast<int>(digits.size()) - 1;
    if (digits.size() > 6) {
        // The seventh digit alone decides the rounding. For 12345650000 it is 5, so 123456 becomes
        // 123457 and the text 1.23457E+10.
        const bool up = digits[6] >= '5';
        digits.resize(6);
        // Carries the increment leftwards through nines. If the first digit overflows too, a 1
        // goes in front, the last zero is dropped and the exponent grows: 99999960000 turns from
        // 999999 into 100000 with exponent 11, and prints as 1E+11.
        for (int i = 5; up && i >= 0; --i) {
            if (digits[i] < '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = negative ? "-" : "";
    text += digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    const std::string e = std::to_string(exponent);  // an integer's is never negative
    // The exponent has at least two digits, so 5 is written E+05.
    text += (e.size() < 2 ? "E+0" : "E+") + e;
    return text;
}

}  // namespace

PanelCoin::PanelCoin(UiNode& root, PanelItemBar* itemBar) : _root(&root), _itemBar(itemBar) {
    PanelSettings settings(root);
    _lbCoin = &settings.Node("_lbCoin");
    _paid = settings.OptionalNode("_paid");
    _flyCoinTemplate = &settings.Node("_flyCoinTemplate");
    _dest = &settings.Node("_dest");
    _turnCoin = &settings.Node("_turnCoin");
    _lbTurnCoin = &settings.Node("_lbTurnCoin");
    _btPackage = &settings.Node("_btPackage");
    _panelPackage = settings.OptionalNode("_panelPackage");
    _btItem = &settings.Node("_btItem");
    _panelItem = settings.OptionalNode("_panelItem");
    _btOption = &settings.Node("_btOption");
    _btTask = &settings.Node("_btTask");
    _btBook = &settings.Node("_btBook");
    Instance = this;

    // What the panel does when it first becomes active.
    _pool.clear();
    _flyCoinTemplate->SetActive(false);
    _turnCoin->SetActive(false);
    if (_paid) {
        // The resting place is kept because each payment moves the label away from it.
        _paidRest = _paid->Position;
        _paid->SetActive(false);
    }
    if (_btPackage->Button) _btPackage->Button->SetHandler([this] { OnPackageClick(); });
    if (_btItem->Button) _btItem->Button->SetHandler([this] { OnItemClick(); });
    if (_btOption->Button)
        _btOption->Button->SetHandler([] {
            if (PanelOption::Instance) PanelOption::Instance->PopUp(true);
        });
    if (_btTask->Button) _btTask->Button->SetHandler([this] { OnTaskClick(); });
    if (_btBook->Button)
        _btBook->Button->SetHandler([this] {
            // The book gets BindBandage as a callback, so that the red mark can be refreshed after
            // symbols have been looked at.
            if (auto* book = PanelBook::Instance) book->Popup([this] { BindBandage(); });
        });
}

PanelCoin::~PanelCoin() {
    // The routines use this object and its labels, so they are stopped before the members go.
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

std::string PanelCoin::MoneyText(double money) {
    int64_t v = Truncate(money);
    std::string text = std::to_string(v);
    // The minus sign does not count towards the ten digits.
    size_t digits = text.size() - (v < 0 ? 1 : 0);
    if (digits > 10) text = Scientific6(v);
    // Half the missing width goes on each side, rounded down: 7 gets two spaces either side, 42
    // gets one either side and ends up four characters wide, and 1234 gets none.
    int pad = 5 - static_cast<int>(text.size());
    if (pad >= 2) {
        std::string spaces(static_cast<size_t>(pad / 2), ' ');
        text = spaces + text + spaces;
    }
    return text;
}

void PanelCoin::Bind() {
    if (auto* c = GameController::InstancePtr()) ShowMoney(c->Money);
    BindBandage();
}

void PanelCoin::ShowMoney(double money) {
    if (_lbCoin->Text) _lbCoin->Text->text = MoneyText(money);
    // The goal line follows the amount shown, so it also counts down during a payment.
    if (auto* slot = PanelSlotMachine::Instance) slot->BindGoal(money);
}

void PanelCoin::BindBandage() {
    UiNode* red = _btBook->Find("red");
    if (!red) return;
    // One unvisited symbol is enough to show the mark. Before the archive is initialised it stays
    // hidden.
    bool unseen = false;
    if (ArchiveManager::Initialized())
        for (const auto& b : ArchiveManager::Archive().bookedSymbols)
            if (!b.visit) unseen = true;
    red->SetActive(unseen);
}

void PanelCoin::BindTurnCoin(double coin) {
    auto& controller = GameController::Instance();
    // This books the coins as well as showing them, so it must run once per amount. The total
    // keeps its fraction and only the label is truncated: two amounts of 1.5 show as 1, then 3.
    controller.TurnMoney += coin;
    _turnCoin->SetActive(true);
    if (_lbTurnCoin->Text)
        _lbTurnCoin->Text->text = Extensions::ToSignString(Truncate(controller.TurnMoney));
}

UiNode& PanelCoin::Alloc() {
    UiNode* label;
    if (_pool.empty()) {
        // Clones become children of _dest and remain so in the pool, which is why flights can use
        // coordinates local to _dest.
        label = &_dest->AddChild(_flyCoinTemplate->Clone());
    } else {
        label = _pool.back();
        _pool.pop_back();
    }
    label->SetActive(true);
    label->SetAsLastSibling();
    return *label;
}

void PanelCoin::Recycle(UiNode& label) {
    _pool.push_back(&label);
    label.SetActive(false);
}

void PanelCoin::Collect(double coin, Vec2 wp) {
    if (!PanelOption::ShowAnimation()) {
        BindTurnCoin(coin);
        return;
    }
    // Counted before the flight starts, so a gathering that begins meanwhile already waits for
    // this coin.
    _nTweening += 1;
    UiNode& label = Alloc();
    UiNode* text = label.Text ? &label : label.Find("text");
    if (text && text->Text) text->Text->text = StringTable::ArgText(coin);
    label.Position = _dest->WorldToLocal(wp);
    _routines.Start(ProcessFly(label, coin), "PanelCoin.ProcessFly");
}

Routine PanelCoin::ProcessFly(UiNode& label, double coin) {
    Vec2 up{label.Position.x, label.Position.y + HopHeight};
    co_await TweenMove(label, up, HopTime, Ease::OutBack);
    co_await WaitSeconds{PanelOption::Accelerate() ? FastHoverTime : HoverTime};
    co_await TweenMove(label, Vec2{0, 0}, DiveTime, Ease::Linear);
    // Nothing suspends between booking the coin and lowering the count, so a gathering that sees
    // zero finds the amount in TurnMoney. A flight lasts 0.1 + 0.8 + 0.2 = 1.1 seconds, or 0.5 in
    // fast play.
    BindTurnCoin(coin);
    _nTweening -= 1;
    Recycle(label);
}

void PanelCoin::CollectFromItem(int instId, double coins) {
    // The rules core names the paying symbol by instance; its slot is found by symbol id.
    int dataId = instId;
    if (auto* slot = GameSlot::InstancePtr())
        if (auto s = slot->GetSymbol(instId)) dataId = s->DataID;
    Vec2 from = _itemBar ? _itemBar->GetPosition(dataId) : _dest->LocalToWorld(Vec2{0, 0});
    Collect(coins, from);
}

Routine PanelCoin::ProcessWaitForFlights() {
    while (_nTweening > 0) co_await NextFrame{};
}

Routine PanelCoin::ProcessGatherTurnMoney() {
    // The wait is a routine of its own: clang 14 (the browser build) crashes splitting this
    // routine with the loop inside.
    Routine flights = ProcessWaitForFlights();
    co_await std::move(flights);
    const bool fast = PanelOption::Accelerate();
    co_await WaitSeconds{fast ? FastGatherWait : GatherDelay};
    co_await TweenMove(*_turnCoin, Vec2{_turnCoin->Position.x, GatherHeight}, GatherTime,
                       Ease::InBack);
    // Back to its origin while being hidden, ready for the next spin's first coin.
    _turnCoin->Position = Vec2{0, 0};
    _turnCoin->SetActive(false);
    auto& controller = GameController::Instance();
    // The record is taken and the money added before TurnMoney is zeroed; Bind comes last so that
    // it shows the new total.
    _bestSpin = std::max(_bestSpin, controller.TurnMoney);
    controller.Money += controller.TurnMoney;
    controller.TurnMoney = 0;
    Bind();
    co_await WaitSeconds{fast ? FastGatherWait : GatherPause};
}

Routine PanelCoin::ProcessPay(double paid) {
    const double after = GameController::Instance().Money;
    // Expects Money to be reduced already and rebuilds the old amount for display. With 30 left
    // after paying 20, the label runs from 50 through 40 at half time down to 30.
    const double before = after + paid;
    spdlog::info("Paying {} of {} coins", paid, before);
    if (_paid) {
        UiNode* text = _paid->Text ? _paid : _paid->Find("text");
        if (text && text->Text) text->Text->text = Extensions::ToSignString(-Truncate(paid));
        // Runs beside the countdown rather than being awaited; its 0.8 + 0.4 seconds match the
        // countdown plus the closing pause.
        _routines.Start(ProcessPaidDrop(), "PanelCoin.ProcessPaidDrop");
    }
    co_await TweenFloat(0, 1, PayTime, Ease::Linear,
                        [this, before, paid](float t) { ShowMoney(before - paid * t); });
    // Ends on the controller's actual money, which also picks up a change made during the
    // countdown.
    Bind();
    co_await WaitSeconds{PayPause};
}

Routine PanelCoin::ProcessPaidDrop() {
    // The previous run left the label lowered and faded, so both are reset before it is shown. The
    // caller has checked that _paid exists.
    _paid->Position = _paidRest;
    _paid->Alpha = 1;
    _paid->SetActive(true);
    _routines.Start(TweenAlpha(*_paid, 0, static_cast<float>(PayTime + PayPause), Ease::Linear),
                    "PanelCoin.PaidFade");
    co_await TweenMove(*_paid, Vec2{_paidRest.x, _paidRest.y - PaidDrop},
                       static_cast<float>(PayTime + PayPause), Ease::Linear);
    _paid->SetActive(false);
}

void PanelCoin::OnPackageClick() {
    if (_panelPackage) _panelPackage->SetActive(true);
}

void PanelCoin::OnItemClick() {
    if (_panelItem) _panelItem->SetActive(true);
}

void PanelCoin::OnTaskClick() {
    // The task review: nobody waits for it.
    if (auto* task = PlayScreens::Current().Task)
        _routines.Start(task->ProcessPopUp(IPanelTask::State::Review), "PanelTask.ProcessPopUp");
}

}  // namespace com::ostrune::fennicrest
