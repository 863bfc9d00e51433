#include "core/GameSession.h"

#include <spdlog/spdlog.h>

#include "core/ArchivedGame.h"
#include "core/PlayScreens.h"
#include "core/ValueCalculator.h"
#include "core/WishList.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest {

GameSession::GameSession() {
    ArchivedGame::Install();
    GameDeck::SetInstance(&Deck);
    Dealer::SetInstance(&DealerObject);
    GameSlot::SetInstance(&Slot);
    GameController::SetInstance(&Controller);
}

GameSession::~GameSession() {
    if (PlayScreens::Current().Analytics) PlayScreens::Current().Analytics->OnPageEnd("main");
    GameController::SetInstance(nullptr);
    GameSlot::SetInstance(nullptr);
    Dealer::SetInstance(nullptr);
    GameDeck::SetInstance(nullptr);
}

void GameSession::InitObjects() {
    // Instance ids restart with every run: coin records of an earlier run must not be found.
    ValueCalculator::Instance().Coins.clear();
    ValueCalculator::Instance().Money = 0;
    Deck.Init();
    DealerObject.Init();
    Slot.Init();
    WishList::Instance().Init();
    Controller.Init();
}

void GameSession::StartEmpty() {
    InitObjects();
    Slot.Clear();
    Deck.Init();  // the level's first board took supply and instance ids; start both over
}

void GameSession::Start() {
    auto& screens = PlayScreens::Current();
    screens.Analytics->OnPageBegin("main");
    bool wasPlaying = ArchiveManager::Archive().playing;
    InitObjects();
    auto outcome = ArchiveManager::Load();
    bool resumed =
        outcome == ArchiveManager::LoadOutcome::Loaded && ArchiveManager::Archive().playing;
    if (outcome == ArchiveManager::LoadOutcome::Failed ||
        outcome == ArchiveManager::LoadOutcome::RunDropped ||
        (wasPlaying && !ArchiveManager::Archive().playing)) {
        // No stored run came back, and the objects may be half read or were built to receive
        // one: start the fresh archive's level from clean objects instead.
        spdlog::warn("The stored run could not be restored; a new run starts");
        InitObjects();
    } else if (resumed) {
        spdlog::info("The stored run resumes at step {} of task {}, spin {}", Controller.Step,
                     Controller.TaskId, Controller.Turn);
    }
    BeginRun();
    Controller.StartRoutine(ProcessRun(resumed), "GameController.ProcessGameLoop");
}

void GameSession::BeginRun() {
    auto& screens = PlayScreens::Current();
    Controller.EnterLevel(Scheduler::Instance().RealTime());
    ArchiveManager::Archive().playing = true;
    screens.Slot->Bind();
    screens.Coin->Bind();
}

Routine GameSession::ProcessRun(bool resumed) {
    int savesAtResume = Controller.StepSaves();
    std::string failure;
    try {
        Routine loop = Controller.ProcessGameLoop();
        co_await std::move(loop);
        co_return;
    } catch (const RoutineAbort&) {
        throw;
    } catch (const std::exception& e) {
        if (!resumed || Controller.StepSaves() != savesAtResume) throw;
        failure = e.what();
    }
    ArchiveManager::DropStoredRun(failure);
    InitObjects();
    BeginRun();
    Routine fresh = Controller.ProcessGameLoop();
    co_await std::move(fresh);
}

}  // namespace com::ostrune::fennicrest
