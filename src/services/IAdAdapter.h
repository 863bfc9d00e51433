#pragma once
#include <functional>
#include <string>

namespace com::ostrune::fennicrest {

// The advertising SDK as the game uses it. Every answer arrives exactly once, on the main thread;
// a load may also never answer (the caller gives up after its own timeout).
class IAdAdapter {
  public:
    virtual ~IAdAdapter() = default;
    virtual void Initialize(const std::string& userId) = 0;
    // true when a rewarded video is loaded and ready to show.
    virtual void LoadRewardVideo(std::function<void(bool loaded)> onLoaded) = 0;
    // true when the reward was verified, false when the video was closed before it.
    virtual void ShowRewardVideo(std::function<void(bool verified)> onClosed) = 0;
    // The signing certificate's SHA-1 as the SDK reports it (the developer panel shows it).
    virtual std::string GetSha1() const { return {}; }
};

}  // namespace com::ostrune::fennicrest
