/*
 * Stands in for every screen of the play loop and answers without waiting for anyone. One object
 * fills all the roles in PlayScreens, from Install until its destructor puts the defaults back.
 * Coins go into the controller's TurnMoney and from there into Money, so collecting must come
 * before gathering. Offers go to Player when one is set and otherwise to the policy.
 */
#include "core/HeadlessScreens.h"

#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "core/Tables.h"
#include "core/ValueCalculator.h"
#include "core/WishList.h"
#include "data/ConfigTable.h"
#include "engine/Random.h"

namespace com::ostrune::fennicrest {

// Matching is exact, and unknown text leaves out untouched, so a caller's default survives.
bool ParseChoosePolicy(const std::string& text, ChoosePolicy& out) {
    if (text == "first")
        out = ChoosePolicy::First;
    else if (text == "greedy")
        out = ChoosePolicy::Greedy;
    else if (text == "pass")
        out = ChoosePolicy::Pass;
    else if (text == "random")
        out = ChoosePolicy::Random;
    else if (text == "expert")
        out = ChoosePolicy::Expert;
    else
        return false;
    return true;
}

// Even one role still pointing here sends all of them back to their defaults, as that pointer
// would otherwise dangle. A set that no longer names this object is left alone.
HeadlessScreens::~HeadlessScreens() {
    auto& s = PlayScreens::Current();
    if (s.Slot == this || s.Coin == this || s.Task == this || s.Win == this || s.Choose == this ||
        s.Tutorial == this || s.Analytics == this || s.Scenes == this)
        PlayScreens::RestoreDefaults();
}

PlayScreens HeadlessScreens::Screens() {
    PlayScreens s;
    s.Slot = this;
    s.Coin = this;
    s.Task = this;
    s.Win = this;
    s.Choose = this;
    s.Tutorial = this;
    s.Analytics = this;
    s.Scenes = this;
    return s;
}

void HeadlessScreens::Install() {
    PlayScreens::Current() = Screens();
}

// The spin's steps do their work at once and hand back an empty routine, which a co_await
// passes straight through: a headless spin builds no coroutine frame for them.
Routine HeadlessScreens::ProcessSpin() {
    return {};
}

Routine HeadlessScreens::ProcessAnim() {
    for (const auto& w : WishList::Instance().Wishes()) w->anim = 0;
    return {};
}

Routine HeadlessScreens::ProcessCollectCoin() {
    auto& controller = GameController::Instance();
    for (const auto& c : ValueCalculator::Instance().Coins)
        if (c.coins != 0) controller.TurnMoney += c.coins;
    return {};
}

// Zeroing TurnMoney keeps a repeated call from paying twice: with 20 in hand and 8 to gather, the
// first leaves 28 and 0, the second changes nothing.
Routine HeadlessScreens::ProcessGatherTurnMoney() {
    auto& controller = GameController::Instance();
    controller.Money += controller.TurnMoney;
    controller.TurnMoney = 0;
    return {};
}

void HeadlessScreens::CollectFromItem(int instId, double coins) {
    GameController::Instance().TurnMoney += coins;
}

Routine HeadlessScreens::ProcessPopUp(State st) {
    co_return;
}

void HeadlessScreens::Popup(bool win, std::function<void(bool)> choose) {
    auto& controller = GameController::Instance();
    if (win) {
        choose(Endless);
        return;
    }
    const auto* task = controller.GetCurrentTask();
    bool canRevive = controller.TokenRevival > 0 && task != controller.GetFinalTask();
    if (!canRevive) {
        choose(false);
        return;
    }
    // Money is set to the configured sum, not raised by it. Both changes come before choose, since
    // the callback may carry the run on.
    controller.TokenRevival -= 1;
    controller.Money = ConfigTable::GetInt(ConfigTable::KeyRevivalMoney);
    choose(true);
}

// A result of 0 takes nothing, which is also the answer to a null or empty offer. Expert gets here
// only when no Player is set, and then picks like Greedy.
int HeadlessScreens::PickOption(const DealRequest& request) {
    const auto& options = request.options ? *request.options : std::vector<int>{};
    if (options.empty()) return 0;
    switch (Policy) {
        case ChoosePolicy::Pass:
            return request.forced ? options.front() : 0;
        case ChoosePolicy::First:
            return options.front();
        case ChoosePolicy::Random:
            return options[EngineRandom::Instance().Range(0, static_cast<int>(options.size()))];
        case ChoosePolicy::Greedy:
        case ChoosePolicy::Expert: {
            int best = options.front();
            // Starting at the minimum lets even a negative product win, and the strict comparison
            // keeps the earliest of equals: products 2, 5, 5 pick the second option. An id without
            // data counts as 0.
            int bestProduct = INT32_MIN;
            for (int id : options) {
                auto p = GameDeck::Instance().GetPrototype(id);
                int product = p && p->D ? p->D->product : 0;
                if (product > bestProduct) {
                    bestProduct = product;
                    best = id;
                }
            }
            return best;
        }
    }
    return 0;
}

Routine HeadlessScreens::ProcessChoose(DealRequest& request,
                                       std::function<void(DealRequest&)> onReroll) {
    // Only a Player is handed onReroll; the policies settle for the offer as it stands.
    request.result = Player ? Player->ChooseOffer(request, onReroll) : PickOption(request);
    co_return;
}

Routine HeadlessScreens::ProcessStep1() {
    return {};
}
Routine HeadlessScreens::ProcessStep2() {
    return {};
}
Routine HeadlessScreens::ProcessStep5() {
    return {};
}

void HeadlessScreens::LoadScene(const std::string& name) {
    if (OnSceneRequest) OnSceneRequest(name);
}

}  // namespace com::ostrune::fennicrest
