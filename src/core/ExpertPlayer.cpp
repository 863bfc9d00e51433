/*
 * Plays offers and board actions by simulated outcome. Both kinds of choice capture the run,
 * evaluate doing nothing as the baseline, then evaluate each candidate from that capture and keep
 * the highest value. ChooseOffer returns the chosen id for its caller to act on, whereas a board
 * action is carried out here. NeededGain decides whether an offer is good enough to keep without a
 * reroll and whether a board action is worth taking. The gains and counts of what was done collect
 * in `_done`.
 */
#include "core/ExpertPlayer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/Dealer.h"
#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "core/Tables.h"
#include "data/SymbolTable.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest {

namespace {

enum class BoardActionKind { Remove, Use, Toggle };

// Holds numbers instead of a pointer, so one action can be tried in the look-ahead and later
// applied for real, each time looking up the instance afresh.
struct BoardAction {
    BoardActionKind kind = BoardActionKind::Remove;
    int id = 0;   // the symbol's data id
    int iid = 0;  // the instance acted on
};

std::string NameOf(int id) {
    // Without a prototype or its data the id itself serves as the name, so 42 becomes "42".
    auto p = GameDeck::Instance().GetPrototype(id);
    return p && p->D ? p->D->name : std::to_string(id);
}

// What the detail panel's buttons do, on the current instances.
void Apply(const BoardAction& a, bool tell) {
    // Trials pass `tell` as false, so analytics hear just of actions really taken. The token count
    // is not checked here: BoardActions lists removals only while a token is left.
    auto& slot = GameSlot::Instance();
    auto* analytics = PlayScreens::Current().Analytics;
    switch (a.kind) {
        case BoardActionKind::Remove:
            if (tell && analytics) analytics->OnUseRemove(NameOf(a.id));
            GameController::Instance().TokenRemove -= 1;
            slot.Remove(a.iid, false, nullptr);
            break;
        case BoardActionKind::Use:
            if (tell && analytics) analytics->OnUseItem(NameOf(a.id));
            slot.OnUse(a.iid);
            break;
        case BoardActionKind::Toggle:
            // If the instance is gone, nothing happens. The flag flips first because OnToggle is
            // given the new state.
            if (auto s = slot.GetSymbol(a.iid)) {
                s->active = !s->active;
                slot.OnToggle(a.iid, s->active);
            }
            break;
    }
}

// Every action the detail panel would offer on the board as it stands; one removal per symbol
// kind (its instances are alike).
std::vector<BoardAction> BoardActions() {
    std::vector<BoardAction> out;
    const auto& slot = GameSlot::Instance();
    const bool tokens = GameController::Instance().TokenRemove > 0;
    for (const auto& s : slot.Symbols) {
        if (s->IsMark()) {
            if (!tokens || s->DataID == GameSlot::LockID) continue;
            // Three marks with the same id give one removal, aimed at the first in slot order.
            // Items skip this test, so each instance gets its own entry.
            bool listed = std::any_of(out.begin(), out.end(), [&](const BoardAction& a) {
                return a.kind == BoardActionKind::Remove && a.id == s->DataID;
            });
            if (!listed) out.push_back({BoardActionKind::Remove, s->DataID, s->InstID});
            continue;
        }
        const SymbolTable::Data* row = Table<SymbolTable>().Find(s->DataID);
        if (!row) continue;
        // Use wins over toggle: an item whose row allows both is offered for use alone.
        if (row->usable != 0)
            out.push_back({BoardActionKind::Use, s->DataID, s->InstID});
        else if (row->toggle != 0)
            out.push_back({BoardActionKind::Toggle, s->DataID, s->InstID});
    }
    return out;
}

}  // namespace

ExpertPlayer::ExpertPlayer(uint64_t seed, LookAhead::Settings settings) : _look(seed, settings) {}

double ExpertPlayer::NeededGain() const {
    const auto& controller = GameController::Instance();
    const auto* task = controller.GetCurrentTask();
    // The stake is the larger of money and task goal. Money 200 with goal 500 needs a gain of 10;
    // money 30 without a task gives 0.6, raised to 1.
    double stake = std::max(controller.Money, task ? static_cast<double>(task->goal) : 0.0);
    return std::max(1.0, Margin * stake);
}

// Returns the id to take, or 0 for a pass or an offer without options.
int ExpertPlayer::ChooseOffer(DealRequest& request,
                              const std::function<void(DealRequest&)>& onReroll) {
    auto& controller = GameController::Instance();
    double bestBeforeReroll = 0;
    for (int rerolls = 0;; ++rerolls) {
        const std::vector<int> options = request.options.value_or(std::vector<int>{});
        if (options.empty()) return 0;
        ++_decisions;
        _look.Capture();
        const double pass = _look.Evaluate([] {});
        // A forced offer cannot be passed, so it starts at minus infinity and the best option wins
        // even when it is worse than passing. Otherwise an option must strictly beat the pass; on
        // a tie the pass or the earlier option stays.
        int best = request.forced ? options.front() : 0;
        double bestValue = request.forced ? -std::numeric_limits<double>::infinity() : pass;
        for (int id : options) {
            double v = _look.Evaluate([id] { GameSlot::Instance().AddSymbol(id, 0, true); });
            if (v > bestValue) {
                bestValue = v;
                best = id;
            }
        }
        // Books the previous reroll once its new options are valued. A best value going from 120
        // to 135 adds 15; a drop to 110 adds -10.
        if (rerolls > 0) _done.rerolls.gain += bestValue - bestBeforeReroll;
        const bool canReroll = onReroll && controller.TokenReroll > 0 && request.optionCount > 0 &&
                               request.symbolType == SymbolType::Mark &&
                               rerolls < MaxRerollsPerOffer;
        // With a pass worth 100, a best option of 108 and a needed gain of 10, the offer is
        // rerolled if it can be; otherwise 108 is still taken.
        if (!canReroll || bestValue - pass >= NeededGain()) return best;
        // Nothing here is worth having: a new offer costs a token that does nothing otherwise.
        bestBeforeReroll = bestValue;
        onReroll(request);
        controller.TokenReroll -= 1;
        GameSlot::Instance().OnReroll();
        // Saving comes last so that the new offer, the spent token and the slot's reaction are all
        // in place.
        ArchiveManager::Save();
        if (auto* analytics = PlayScreens::Current().Analytics) analytics->OnUseReroll();
        ++_done.rerolls.count;
    }
}

void ExpertPlayer::BetweenSpins() {
    // Each round lists and weighs the actions again, since the one just taken may have changed the
    // board.
    for (int i = 0; i < MaxActionsPerSpin && TakeBestBoardAction(); ++i) {
    }
}

bool ExpertPlayer::TakeBestBoardAction() {
    const std::vector<BoardAction> actions = BoardActions();
    if (actions.empty()) return false;
    ++_decisions;
    _look.Capture();
    const double idle = _look.Evaluate([] {});
    const BoardAction* best = nullptr;
    double bestValue = idle;
    for (const auto& a : actions) {
        double v = _look.Evaluate([&a] { Apply(a, false); });
        if (v > bestValue) {
            bestValue = v;
            best = &a;
        }
    }
    // A gain below the threshold counts as none, and the false ends the loop in BetweenSpins.
    if (!best || bestValue - idle < NeededGain()) return false;
    const BoardAction taken = *best;
    Apply(taken, true);
    auto& book = taken.kind == BoardActionKind::Remove ? _done.removed
                 : taken.kind == BoardActionKind::Use  ? _done.used
                                                       : _done.toggled;
    // The first action on an id creates its entry with zero count and gain.
    book[taken.id].count += 1;
    book[taken.id].gain += bestValue - idle;
    return true;
}

}  // namespace com::ostrune::fennicrest
