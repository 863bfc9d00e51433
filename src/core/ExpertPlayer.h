#pragma once
#include <cstdint>
#include <map>

#include "core/HeadlessScreens.h"
#include "core/LookAhead.h"

namespace com::ostrune::fennicrest {

// A headless player who weighs every choice by looking ahead: each candidate (an option, a
// pass, a reroll, a symbol removed with a token, an item used or switched) is played forward
// on a copy of the run, and the best mean outcome is taken. A revival is always taken (the
// headless screens do): declining one ends the run.
class ExpertPlayer : public IHeadlessPlayer {
  public:
    // What it did with the board, for the balance report.
    struct Action {
        int count = 0;
        double gain = 0;  // sum of the look-ahead's gains over doing nothing
    };
    struct Actions {
        std::map<int, Action> removed;  // by symbol id
        std::map<int, Action> used;     // items used, by id
        std::map<int, Action> toggled;  // items switched, by id
        Action rerolls;
    };

    // A choice must beat doing nothing by this share of the money in play (and by 1 coin).
    static constexpr double Margin = 0.02;
    // Board actions weighed before one spin at most.
    static constexpr int MaxActionsPerSpin = 3;
    static constexpr int MaxRerollsPerOffer = 2;

    ExpertPlayer(uint64_t seed, LookAhead::Settings settings = {});

    int ChooseOffer(DealRequest& request,
                    const std::function<void(DealRequest&)>& onReroll) override;
    void BetweenSpins() override;

    const Actions& Done() const { return _done; }
    long Decisions() const { return _decisions; }
    long Rollouts() const { return _look.Rollouts(); }

  private:
    double NeededGain() const;
    // One board action chosen and taken; false when doing nothing is best.
    bool TakeBestBoardAction();

    LookAhead _look;
    Actions _done;
    long _decisions = 0;
};

}  // namespace com::ostrune::fennicrest
