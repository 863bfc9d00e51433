#pragma once
#include <functional>
#include <string>
#include <vector>

namespace com::ostrune::fennicrest {

// STAND-IN for the advertising layer, until the advertising SDK adapter exists: every rewarded
// video earns its reward at once, as the real manager does off a phone or tablet. Revivals and
// video cards already call it the way they will call the real one.
class AdManager {
  public:
    static constexpr bool IsStandIn = true;

    static AdManager& Instance();

    // `onFinish(true)` when the reward is earned, false when the video was closed early.
    void PlayRewardVideo(const std::string& src, std::function<void(bool)> onFinish);
    // The signing certificate's SHA-1 as the SDK reports it; the stand-in knows none.
    std::string GetSha1() const { return {}; }

    // Tests answer the videos by hand through this; empty: every video succeeds at once.
    std::function<void(const std::string& src, std::function<void(bool)> onFinish)> Player;
    // The sources asked for, in order.
    const std::vector<std::string>& Requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }

  private:
    std::vector<std::string> _requests;
};

}  // namespace com::ostrune::fennicrest
