#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "services/ITapTapSdk.h"
#include "services/LoginTypes.h"

namespace com::ostrune::fennicrest {

// The game's settings for the TapTap SDK. Secrets: they are handed to the SDK and nowhere else.
struct TapTapSettings {
    std::string clientId;     // 18 characters
    std::string clientToken;  // 40 characters
    std::string serverUrl;    // the login back-end
};

// TapTap logins and the anti-addiction kit that decides, after a login, whether the user may
// play. Process-wide; every SDK answer arrives on the main thread.
class TapTapManager {
  public:
    // The SDK's error code when the player closed the login.
    static constexpr int LoginCanceledCode = 80002;
    // The anti-addiction kit's code for a user who may play.
    static constexpr int AntiAddictionPassCode = 500;
    // String table text of the tip for a platform without TapTap.
    static constexpr int UnavailableTextId = 92;

    static TapTapManager& Instance();

    // The TapTap SDK to use; the desktop one (no SDK) until a platform build installs its own.
    void SetSdk(std::unique_ptr<ITapTapSdk> sdk);
    ITapTapSdk& Sdk() const { return *_sdk; }
    // Whether TapTap logins can work here at all.
    bool Available() const { return _sdk->Available(); }
    // Tests: the desktop SDK again, no user, no login waiting.
    void Reset();

    // Once, from the start-up flow: starts the SDK, TapDB and the anti-addiction kit with the
    // game's settings file.
    void Init();
    void Init(const TapTapSettings& settings);
    static TapTapSettings SettingsFromFile();
    // Interactive login; `callback` gets Regist once the anti-addiction kit lets the user play,
    // AAReject or AAException when it does not, Cancel or Exception when the login failed.
    void LoginAsync(std::function<void(LoginResult)> callback);
    // A remembered, still authenticated user becomes CurrentPlayer: `callback(true)`; else false.
    // Called exactly once.
    void CheckLoginAsync(std::function<void(bool)> callback);
    // Ends when the SDK has logged the user out.
    Routine Logout();

    // The user of the current login.
    std::optional<TapTapUser> CurrentPlayer;
    bool LoginWaiting() const { return static_cast<bool>(_loginCallback); }

  private:
    TapTapManager();
    void OnAntiAddictionMessage(int code);
    void OnAntiAddictionException();
    void AnswerLogin(LoginResult result);

    std::unique_ptr<ITapTapSdk> _sdk;
    // The latest interactive login's callback, until the anti-addiction kit answers it.
    std::function<void(LoginResult)> _loginCallback;
};

}  // namespace com::ostrune::fennicrest
