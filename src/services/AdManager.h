#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineHandle.h"
#include "services/IAdAdapter.h"

namespace com::ostrune::fennicrest {

// Rewarded videos: keeps one loaded ahead of time, shows it on request, tells the caller whether
// the reward was earned and loads the next. Off a phone or tablet the reward is granted at once.
// Process-wide; its routines run on the game's scheduler, outside every scene.
class AdManager {
  public:
    enum class RewardVideoState {
        Unavailable = 0,
        Loading = 1,
        Cached = 2,
        Playing = 3,
        Finished = 4,    // watched to the reward
        Terminated = 5,  // closed without the reward
    };

    // Real seconds a load may take; a later answer is ignored.
    static constexpr double LoadTimeout = 20;
    static constexpr double TipSeconds = 1.5;
    static constexpr const char* UserId = "player123";
    static constexpr const char* TipNoVideo = "暂无奖励视频可用.";
    static constexpr const char* TipBusy = "视频加载中，请稍后.";

    static AdManager& Instance();

    // The advertising SDK to use; the desktop one until a platform build installs its own.
    void SetAdapter(std::unique_ptr<IAdAdapter> adapter);
    IAdAdapter& Adapter() const { return *_adapter; }
    // Tests: back to the desktop adapter, no video loaded, no routine in progress.
    void Reset();

    // Run and waited for by the start-up flow.
    Routine ProcessInitialize();
    // `onFinish(true)` when the reward is earned, false when the video was closed early; not
    // called at all when no video could be shown (a tip tells the player).
    void PlayRewardVideo(const std::string& src, std::function<void(bool)> onFinish);

    RewardVideoState State() const { return _rewardVideoState; }
    // A reward-video request is being served.
    bool Busy() const { return !_coroRewardVideo.Done(); }
    std::string GetSha1() const { return _adapter->GetSha1(); }

    // Tests of the screens answer the videos by hand through this, in place of the whole video
    // routine; empty: the videos run as above.
    std::function<void(const std::string& src, std::function<void(bool)> onFinish)> Player;
    // The sources asked for, in order.
    const std::vector<std::string>& Requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }

  private:
    AdManager();

    Routine ProcessLoadRewardVideo();
    Routine ProcessRewardVideo(std::string src, std::function<void(bool)> onFinish);
    void StartLoading();

    RewardVideoState _rewardVideoState = RewardVideoState::Unavailable;
    RoutineHandle _coroRewardVideo;
    std::unique_ptr<IAdAdapter> _adapter;
    std::vector<std::string> _requests;
};

}  // namespace com::ostrune::fennicrest
