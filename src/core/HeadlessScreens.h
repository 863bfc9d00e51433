#pragma once
#include <functional>
#include <string>

#include "core/Dealer.h"
#include "core/PlayScreens.h"

namespace com::ostrune::fennicrest {

// How a headless player answers an offer. An expert looks ahead (see core/ExpertPlayer.h);
// without its player object it answers as greedy.
enum class ChoosePolicy { First, Greedy, Pass, Random, Expert };
bool ParseChoosePolicy(const std::string& text, ChoosePolicy& out);

// A headless player who takes the decisions itself: the offers, and what a player does with
// the board between spins (tokens, items). The headless run asks it before every spin.
class IHeadlessPlayer {
  public:
    virtual ~IHeadlessPlayer() = default;
    // The option picked (0 to pass); may reroll the offer first through `onReroll`.
    virtual int ChooseOffer(DealRequest& request,
                            const std::function<void(DealRequest&)>& onReroll) = 0;
    virtual void BetweenSpins() = 0;
};

// Play screens that answer at once: coins are credited straight away, popups close,
// offers are answered by a policy, a revival is taken when a token allows, and a won
// level goes on in endless play while `Endless` allows.
class HeadlessScreens : public IPanelSlotMachine,
                        public IPanelCoin,
                        public IPanelTask,
                        public IPanelWin,
                        public IPanelChoose,
                        public IPanelTutorial,
                        public IAnalytics,
                        public ISceneLoader {
  public:
    ChoosePolicy Policy = ChoosePolicy::First;
    // Answers the offers instead of the policy when set.
    IHeadlessPlayer* Player = nullptr;
    bool Endless = false;
    // Told whenever a scene is asked for (the run is over when it is "menu").
    std::function<void(const std::string&)> OnSceneRequest;

    ~HeadlessScreens() override;
    // Points PlayScreens::Current() at this object (until it is destroyed).
    void Install();
    // Every screen of the set answered by this object.
    PlayScreens Screens();

    void Bind() override {}
    Routine ProcessSpin() override;
    Routine ProcessAnim() override;
    Routine ProcessCollectCoin() override;
    Routine ProcessGatherTurnMoney() override;
    void CollectFromItem(int instId, double coins) override;
    Routine ProcessPopUp(State st) override;
    void Popup(bool win, std::function<void(bool)> choose) override;
    Routine ProcessChoose(DealRequest& request,
                          std::function<void(DealRequest&)> onReroll) override;
    void Init(int task, int turn, int step) override {}
    Routine ProcessStep1() override;
    Routine ProcessStep2() override;
    Routine ProcessStep5() override;
    void OnStep5SetXY() override {}
    void LoadScene(const std::string& name) override;

    // The option a policy picks (0 to pass).
    int PickOption(const DealRequest& request);
};

}  // namespace com::ostrune::fennicrest
