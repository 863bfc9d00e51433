#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/PlayScreens.h"
#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

class PanelItemBar;

// The money bar: the player's money, the turn-money badge the spin's coins fly into, and the
// shortcut buttons to the package, item list, options, task review and collection book.
class PanelCoin : public IPanelCoin {
  public:
    // Seconds of a coin's flight: the hop, the pause, the dive into the badge.
    static constexpr double HopTime = 0.1;
    static constexpr float HopHeight = 10;
    static constexpr double HoverTime = 0.8;
    static constexpr double DiveTime = 0.2;
    // The badge's hop into the money once every coin has landed.
    static constexpr double GatherDelay = 0.5;
    static constexpr double GatherTime = 0.3;
    static constexpr float GatherHeight = 35.86f;
    static constexpr double GatherPause = 0.5;
    // Fast play keeps a coin's hover and the badge's waits short.
    static constexpr double FastHoverTime = 0.2;
    static constexpr double FastGatherWait = 0.1;
    // A payment: the money counts down while the amount paid drops out of the bar.
    static constexpr float PayTime = 0.8f;
    static constexpr float PaidDrop = 64;
    static constexpr double PayPause = 0.4;

    static inline PanelCoin* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    PanelCoin(UiNode& root, PanelItemBar* itemBar);
    ~PanelCoin() override;
    PanelCoin(const PanelCoin&) = delete;
    PanelCoin& operator=(const PanelCoin&) = delete;

    void Bind() override;
    void BindBandage();
    void BindTurnCoin(double coin);
    // One coin amount flying from a world position into the badge.
    void Collect(double coin, Vec2 wp);
    // Coins an item or essence earns, from its slot in the item bar.
    void CollectFromItem(int instId, double coins) override;
    Routine ProcessGatherTurnMoney() override;
    Routine ProcessPay(double paid) override;

    UiNode& Alloc();
    void Recycle(UiNode& label);
    // The amount label of a payment (hidden when none is shown).
    UiNode* PaidLabel() const { return _paid; }

    // The most a spin has brought since the scene opened.
    double BestSpin() const { return _bestSpin; }
    // Coins in flight.
    int Tweening() const { return _nTweening; }
    // The money as the label shows it: at most ten digits, centred in five characters.
    static std::string MoneyText(double money);

    UiNode& Root() const { return *_root; }
    UiNode& TurnCoin() const { return *_turnCoin; }
    UiNode& OptionButton() const { return *_btOption; }
    // The panels the package and item buttons show, once they exist.
    void SetPackagePanel(UiNode* panel) { _panelPackage = panel; }
    void SetItemPanel(UiNode* panel) { _panelItem = panel; }

  private:
    // Until every coin in flight has landed.
    Routine ProcessWaitForFlights();
    Routine ProcessFly(UiNode& label, double coin);
    Routine ProcessPaidDrop();
    // The money label and the goal line at this amount.
    void ShowMoney(double money);
    void OnPackageClick();
    void OnItemClick();
    void OnTaskClick();

    UiNode* _root;
    PanelItemBar* _itemBar;
    UiNode* _lbCoin;
    UiNode* _paid;
    Vec2 _paidRest;
    UiNode* _flyCoinTemplate;
    UiNode* _dest;
    UiNode* _turnCoin;
    UiNode* _lbTurnCoin;
    UiNode* _btPackage;
    UiNode* _panelPackage = nullptr;
    UiNode* _btItem;
    UiNode* _panelItem = nullptr;
    UiNode* _btOption;
    UiNode* _btTask;
    UiNode* _btBook;
    std::vector<UiNode*> _pool;
    int _nTweening = 0;
    double _bestSpin = 0;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
