#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/IAnalytics.h"
#include "services/LoginTypes.h"

namespace com::ostrune::fennicrest {

// The one place told of the game's noteworthy moments. Nothing is delivered anywhere: only the
// player's TapDB identification at a login leaves the device. The hooks about a level first
// refresh the archive's level statistics from the running game, which the archive then saves.
// Process-wide; every scene's screens report to it.
class AnalyticsManager : public IAnalytics {
  public:
    static constexpr const char* DevChannel = "DEV";

    static AnalyticsManager& Instance();

    // The start-up flow's step.
    void Init() { _initialized = true; }
    bool Initialized() const { return _initialized; }

    // The distribution channel handed to TapDB: "DEV" on the desktop, else the package's.
    static std::string GetChannel();
    // The package's channel reader, reached through the bridge to the phone's runtime; a phone
    // build installs it. It may throw.
    static inline std::function<std::string()> ChannelReader;

    void OnLoginStart(ProfileType type);
    void OnLoginSuccess(const std::string& profileId, ProfileType type, const std::string& nickName,
                        Gender sex, int age);
    void OnLoginFail(ProfileType type, LoginResult result);
    void OnRegistSuccess(const std::string& profileId, ProfileType type,
                         const std::string& nickName, Gender sex, int age);

    void OnPageBegin(const std::string& page) override;
    void OnPageEnd(const std::string& page) override;
    void OnLevelChoose(const std::string& level) override;

    // With a statistics refresh.
    void OnLevelBegin() override;
    void OnTaskBegin() override;
    void OnTaskEnd() override;
    void OnRevival() override;
    void OnLevelEnd(const std::string& reason) override;
    void OnUnlockLevel(const std::string& level) override;
    void OnUseRemove(const std::string& name) override;
    void OnUseItem(const std::string& name) override;
    void OnUseReroll() override;
    void OnSymbolPick(const std::vector<int>& options, int pick) override;
    void OnSymbolPass(const std::vector<int>& options) override;
    void OnVideoRequest(const std::string& src);
    void OnVideoNone(const std::string& src);
    void OnVideoOK(const std::string& src, int playTime);
    void OnVideoExit(const std::string& src, int playTime);

    // One hook call as tests and tools see it: the hook's name and its arguments as text.
    struct Event {
        std::string hook;
        std::vector<std::string> args;
    };
    // Told of every hook call, in memory only (nothing is delivered anywhere).
    std::function<void(const Event&)> Observer;


  private:
    AnalyticsManager() = default;
    // The running game's money, level time, marks, task and tokens into the archive's level
    // statistics; nothing outside the game scene.
    void BuildLevelParams();
    void Tell(const char* hook, std::vector<std::string> args = {});

    bool _initialized = false;
};

}  // namespace com::ostrune::fennicrest
