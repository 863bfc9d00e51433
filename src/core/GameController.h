#pragma once
#include <functional>
#include <memory>
#include <string>

#include "data/TaskTable.h"
#include "engine/CallbackYield.h"
#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "save/IJsonSerializer.h"
#include "save/LevelTraceInfo.h"
#include "services/IAnalytics.h"

namespace com::ostrune::fennicrest {

// Runs a run: tasks of spins, offers and goals, the money and tokens, and the step of the turn.
// Every step saves the archive before it waits, so a stopped run resumes where it was.
class GameController : public IJsonSerializer, public ILevelStatistics {
  public:
    // The resumable states of the loop.
    enum StepId {
        TaskBegin = 0,
        WaitSpin = 1,
        Placed = 2,
        LastSpinDone = 3,
        SpinDone = 4,
        FirstTurnDeal = 31,
        TaskDeal = 32,
    };

    // Stored tokens and supplies above this are damage, not play; it keeps every sum in range.
    static constexpr int MaxStoredCount = 1'000'000'000;

    static GameController& Instance();
    static GameController* InstancePtr() { return _instance; }
    static void SetInstance(GameController* c) {
        _instance = c;
        ILevelStatistics::SetCurrent(c);
    }

    double Money = 0;
    double TurnMoney = 0;
    int TokenRemove = 0;
    int TokenReroll = 0;
    int TokenRevival = 1;
    int TaskId = 0;
    int Turn = 0;
    int Step = 0;

    void Init();
    Routine ProcessGameLoop();
    // Gathers and carries out wishes until none changes; `animate` is the options' switch, read
    // once by the spin so that the passes do no lookup of their own.
    Routine ProcessWish(std::function<void()> wishGather, bool animate);
    // Step 2 of the loop: the spin's hooks, reels, wishes and coins, up to the gathered money.
    Routine ProcessResolveSpin();
    void SaveStep(int step);
    // Steps saved by this controller so far.
    int StepSaves() const { return _stepSaves; }
    // Told after every step's save (the simulator stops a run there as if it was killed).
    std::function<void(int step)> StepSaved;
    void Spin();
    bool WaitingForSpin() const { return _waitSpin && _waitSpin->KeepWaiting(); }
    bool RunEnded() const { return _runEnded; }
    const TaskTable::Data* GetCurrentTask() const;
    const TaskTable::Data* GetFinalTask() const;
    bool TryUnlockLevel(int currentLevel);
    LevelTraceInfo& UpdateTraceInfo();
    void RefreshLevelStatistics() override { UpdateTraceInfo(); }
    void ApplyAccelerate();

    // Fire-and-forget routines (the dealer's on-demand offers) end with the controller.
    void StartRoutine(Routine r, std::string name);

    // The scene start: real time at entry, in whole seconds, and the time played before.
    void EnterLevel(double realTimeNow);

    void OnSave(JsonStreamWriter& w) override;
    void OnLoad(JsonStreamReader& r) override;
    // Throws JsonStreamError when the run just read cannot be played on the loaded tables.
    // OnLoad calls it; public for the checks no archive text can reach (money beyond a double).
    void CheckRestoredRun() const;

  private:
    // The saved fields in their stored order, walked by OnSave and OnLoad alike.
    template <class Io>
    void Fields(Io& io);

    Routine ProcessTaskBegin();
    Routine ProcessSpinPress();
    Routine ProcessTaskEnd();

    static inline GameController* _instance = nullptr;
    std::shared_ptr<CallbackYield> _waitSpin;
    bool _runEnded = false;
    int _stepSaves = 0;
    int _lastLevelTime = 0;
    int _levellEnterTime = 0;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
