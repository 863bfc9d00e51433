/*
 * Drives rewarded videos through one shared state that a loading routine and a playing routine
 * pass between them. A load moves it from Unavailable through Loading to Cached, or back; a
 * showing moves it through Playing to Finished or Terminated, then to Unavailable so that the next
 * load can start. Both routines wait on yields that the adapter's callbacks finish.
 * ProcessInitialize sets up the adapter before it starts the first load.
 */
#include "services/AdManager.h"

#include <spdlog/spdlog.h>

#include "engine/CallbackYield.h"
#include "engine/Scheduler.h"
#include "engine/TimeOutYield.h"
#include "services/AnalyticsManager.h"
#include "services/DesktopAdAdapter.h"
#include "services/Overlays.h"
#include "services/Platform.h"

namespace com::ostrune::fennicrest {

AdManager::AdManager() : _adapter(std::make_unique<DesktopAdAdapter>()) {}

AdManager& AdManager::Instance() {
    static AdManager* manager = new AdManager();  // never destroyed: its routines may outlive main
    return *manager;
}

void AdManager::SetAdapter(std::unique_ptr<IAdAdapter> adapter) {
    // A null argument falls back to the desktop adapter, so _adapter is never null and its users
    // need no check.
    _adapter = adapter ? std::move(adapter) : std::make_unique<DesktopAdAdapter>();
}

void AdManager::Reset() {
    _coroRewardVideo.Stop();
    _coroRewardVideo = RoutineHandle{};
    _rewardVideoState = RewardVideoState::Unavailable;
    _adapter = std::make_unique<DesktopAdAdapter>();
    Player = nullptr;
    _requests.clear();
}

Routine AdManager::ProcessInitialize() {
    if (!Platform::IsPhoneOrTablet()) co_return;
    _adapter->Initialize(UserId);
    co_await NextFrame{};
    StartLoading();
}

void AdManager::StartLoading() {
    Scheduler::Instance().Start(ProcessLoadRewardVideo(), "AdManager.ProcessLoadRewardVideo");
}

Routine AdManager::ProcessLoadRewardVideo() {
    // Lets one load run at a time: a start while a video is loading, cached or showing ends here.
    if (_rewardVideoState != RewardVideoState::Unavailable) co_return;
    _rewardVideoState = RewardVideoState::Loading;
    auto wait = std::make_shared<TimeOutYield<RewardVideoState>>(LoadTimeout,
                                                                 RewardVideoState::Unavailable);
    // Each load answers its own wait: an answer after the timeout lands on a wait nobody reads.
    _adapter->LoadRewardVideo([wait](bool loaded) {
        if (!wait->KeepWaiting()) return;
        wait->Finish(loaded ? RewardVideoState::Cached : RewardVideoState::Unavailable);
    });
    co_await wait;
    _rewardVideoState = wait->Result;
    if (_rewardVideoState != RewardVideoState::Cached) spdlog::info("No rewarded video loaded");
}

void AdManager::PlayRewardVideo(const std::string& src, std::function<void(bool)> onFinish) {
    _requests.push_back(src);
    if (Player) {
        Player(src, std::move(onFinish));
        return;
    }
    if (!Platform::IsPhoneOrTablet()) {
        if (onFinish) onFinish(true);
        return;
    }
    if (Busy()) {
        Overlays::ShowTip(TipBusy, TipSeconds);
        return;
    }
    _coroRewardVideo = Scheduler::Instance().Start(ProcessRewardVideo(src, std::move(onFinish)),
                                                   "AdManager.ProcessRewardVideo");
}

// Both arguments are taken by value because the routine can outlive the call that started it.
Routine AdManager::ProcessRewardVideo(std::string src, std::function<void(bool)> onFinish) {
    auto& analytics = AnalyticsManager::Instance();
    auto& clock = Scheduler::Instance();
    analytics.OnVideoRequest(src);
    double asked = clock.RealTime();
    Overlays::ShowWaiting();
    while (_rewardVideoState == RewardVideoState::Loading) co_await NextFrame{};
    // A load already in progress that fails gets one fresh try here, so the player may wait
    // through two timeouts of 20 seconds, about 40 in all.
    if (_rewardVideoState == RewardVideoState::Unavailable) {
        Routine load = ProcessLoadRewardVideo();
        co_await std::move(load);
    }
    Overlays::HideWaiting();

    if (_rewardVideoState != RewardVideoState::Cached) {
        Overlays::ShowTip(TipNoVideo, TipSeconds);
        analytics.OnVideoNone(src);
        _coroRewardVideo = RoutineHandle{};
        co_return;
    }

    // Set before the adapter is called: an answer given inside that call would otherwise be
    // overwritten by Playing.
    _rewardVideoState = RewardVideoState::Playing;
    auto closed = std::make_shared<CallbackYield>();
    _adapter->ShowRewardVideo([this, closed, src, asked, &clock](bool verified) {
        if (!closed->KeepWaiting()) return;  // the adapter answers once; a second is ignored
        _rewardVideoState = verified ? RewardVideoState::Finished : RewardVideoState::Terminated;
        // Counted from the request, loading included, and cut to whole seconds: asked at 100.0 and
        // closed at 134.7 gives 34.
        int playTime = static_cast<int>(clock.RealTime() - asked);
        if (verified)
            AnalyticsManager::Instance().OnVideoOK(src, playTime);
        else
            AnalyticsManager::Instance().OnVideoExit(src, playTime);
        closed->Finish();
    });
    co_await closed;

    if (onFinish) onFinish(_rewardVideoState == RewardVideoState::Finished);
    // Must come before StartLoading, whose routine ends at once in any other state, and after
    // onFinish, whose argument is read from the state.
    _rewardVideoState = RewardVideoState::Unavailable;
    StartLoading();
    _coroRewardVideo = RoutineHandle{};
}

}  // namespace com::ostrune::fennicrest
