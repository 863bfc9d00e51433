#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "services/IAnalytics.h"

namespace com::ostrune::fennicrest {

struct DealRequest;

// The rules core reaches the play screens, the analytics and the scene loader only through
// these interfaces. The game installs its panels; headless runs install answer-at-once ones.

class IPanelSlotMachine {
  public:
    virtual ~IPanelSlotMachine() = default;
    virtual void Bind() = 0;
    virtual Routine ProcessSpin() = 0;
    // Plays the pending wishes' animations and clears their anim.
    virtual Routine ProcessAnim() = 0;
    // Hands every non-zero coin record to the coin panel.
    virtual Routine ProcessCollectCoin() = 0;
};

class IPanelCoin {
  public:
    virtual ~IPanelCoin() = default;
    virtual void Bind() = 0;
    // Adds TurnMoney to Money and clears TurnMoney.
    virtual Routine ProcessGatherTurnMoney() = 0;
    // An item pays coins into the turn's money.
    virtual void CollectFromItem(int instId, double coins) = 0;
    // The task's goal has just been taken out of Money: shows the payment leaving the money.
    // Changes nothing in the model; the default only redraws.
    virtual Routine ProcessPay(double paid) {
        (void)paid;
        Bind();
        return {};
    }
};

class IPanelTask {
  public:
    enum class State { LevelBegin = 0, Review = 1, TaskEnd = 2, Reward = 3 };
    virtual ~IPanelTask() = default;
    virtual Routine ProcessPopUp(State st) = 0;
};

class IPanelWin {
  public:
    virtual ~IPanelWin() = default;
    // Calls choose exactly once: true to go on, false to end the run.
    virtual void Popup(bool win, std::function<void(bool)> choose) = 0;
};

class IPanelChoose {
  public:
    virtual ~IPanelChoose() = default;
    // Ends with request.result set (0 for a pass).
    virtual Routine ProcessChoose(DealRequest& request,
                                  std::function<void(DealRequest&)> onReroll) = 0;
};

class IPanelTutorial {
  public:
    virtual ~IPanelTutorial() = default;
    virtual void Init(int task, int turn, int step) = 0;
    virtual Routine ProcessStep1() = 0;
    virtual Routine ProcessStep2() = 0;
    virtual Routine ProcessStep5() = 0;
    virtual void OnStep5SetXY() = 0;
};

class ISceneLoader {
  public:
    virtual ~ISceneLoader() = default;
    virtual void LoadScene(const std::string& name) = 0;
};

// The screens the rules core talks to in the current session.
struct PlayScreens {
    IPanelSlotMachine* Slot = nullptr;
    IPanelCoin* Coin = nullptr;
    IPanelTask* Task = nullptr;
    IPanelWin* Win = nullptr;
    IPanelChoose* Choose = nullptr;
    IPanelTutorial* Tutorial = nullptr;
    IAnalytics* Analytics = nullptr;
    ISceneLoader* Scenes = nullptr;

    static PlayScreens& Current();
    // Back to the screens that answer at once (when installed screens go away).
    static void RestoreDefaults();
};

}  // namespace com::ostrune::fennicrest
