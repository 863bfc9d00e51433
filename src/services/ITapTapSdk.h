#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace com::ostrune::fennicrest {

enum class TapTapRegion { China };

// What the TapTap SDK is started with.
struct TapTapConfig {
    std::string clientId;     // also the anti-addiction kit's game identifier
    std::string clientToken;  // secret: never logged
    std::string serverUrl;    // the login back-end
    TapTapRegion region = TapTapRegion::China;
    // TapDB, the SDK's analytics service.
    bool tapDbEnabled = true;
    std::string channel;
    std::string gameVersion;
    bool advertiserIdCollection = false;
};

struct AntiAddictionConfig {
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = false;
    bool showSwitchAccount = true;
};

// A TapTap account as the SDK reports it.
struct TapTapUser {
    std::string objectId;
    // "nickname", "sex", "gender", ... as the SDK names them; absent when the account has none.
    std::map<std::string, std::string> attributes;

    std::optional<std::string> Attribute(const std::string& key) const {
        auto it = attributes.find(key);
        if (it == attributes.end()) return std::nullopt;
        return it->second;
    }
};

// A failed SDK call: an error of the SDK itself carries its code and message; any other failure
// (the bridge broke, the platform threw) has `fromSdk` false.
struct TapTapError {
    int code = 0;
    std::string message;
    bool fromSdk = true;
};

// The TapTap SDK and its anti-addiction kit. Every answer arrives exactly once, on the main thread.
class ITapTapSdk {
  public:
    using UserAnswer =
        std::function<void(std::optional<TapTapUser> user, std::optional<TapTapError> error)>;

    virtual ~ITapTapSdk() = default;

    // false where no TapTap SDK exists (the desktop): nothing can log in.
    virtual bool Available() const = 0;

    // The configuration builder and bootstrap initialisation.
    virtual void Init(const TapTapConfig& config) = 0;
    // Login with TapTap, default permissions: the user, or an error.
    virtual void LoginWithTapTap(UserAnswer answer) = 0;
    // The remembered user: the user, none (no user and no error), or an error.
    virtual void GetCurrentUser(UserAnswer answer) = 0;
    // Whether `user` is still authenticated.
    virtual void IsAuthenticated(
        const TapTapUser& user,
        std::function<void(bool authenticated, std::optional<TapTapError> error)> answer) = 0;
    virtual void Logout(std::function<void()> done) = 0;

    // The anti-addiction kit: its verdicts on a started user arrive through these callbacks.
    virtual void InitAntiAddiction(
        const AntiAddictionConfig& config,
        std::function<void(int code, const std::string& message)> onMessage,
        std::function<void(const std::string& message)> onException) = 0;
    virtual void StartAntiAddiction(const std::string& userIdentifier, bool isTapUser) = 0;

    // TapDB identification of the logged-in player.
    virtual void SetTapDbUser(const std::string& userId) = 0;
    virtual void SetTapDbName(const std::string& name) = 0;
    virtual void SetTapDbServer(const std::string& server) = 0;
};

}  // namespace com::ostrune::fennicrest
