/*
 * Drives a login in two stages: the SDK identifies the user, then the anti-addiction kit decides
 * whether that user may play. Init registers the kit's handlers, so it has to run before a login
 * can be answered. LoginAsync parks its callback in _loginCallback, and the kit's handlers deliver
 * the verdict through AnswerLogin. CheckLoginAsync restores a remembered user without consulting
 * the kit.
 */
#include "services/TapTapManager.h"

#include <spdlog/spdlog.h>

#include "engine/CallbackYield.h"
#include "engine/HostPlatform.h"
#include "services/AnalyticsManager.h"
#include "services/DesktopTapTapSdk.h"
#include "services/Settings.h"

namespace com::ostrune::fennicrest {

namespace {
void LogError(const TapTapError& error) {
    spdlog::info("encounter exception:{} message:{}", error.code, error.message);
}
}  // namespace

TapTapManager::TapTapManager() : _sdk(std::make_unique<DesktopTapTapSdk>()) {}

TapTapManager& TapTapManager::Instance() {
    static TapTapManager* manager =
        new TapTapManager();  // never destroyed: SDK answers may be late
    return *manager;
}

void TapTapManager::SetSdk(std::unique_ptr<ITapTapSdk> sdk) {
    // A null argument installs the desktop SDK, so _sdk is never null and the other methods call
    // it unchecked.
    _sdk = sdk ? std::move(sdk) : std::make_unique<DesktopTapTapSdk>();
}

void TapTapManager::Reset() {
    _sdk = std::make_unique<DesktopTapTapSdk>();
    CurrentPlayer.reset();
    _loginCallback = nullptr;
}

TapTapSettings TapTapManager::SettingsFromFile() {
    const auto& file = Settings::Instance();
    return {file.TapTapClientId(), file.TapTapClientToken(), file.TapTapServerUrl()};
}

void TapTapManager::Init() {
    Init(SettingsFromFile());
}

void TapTapManager::Init(const TapTapSettings& settings) {
    TapTapConfig config;
    config.clientId = settings.clientId;
    config.clientToken = settings.clientToken;
    config.serverUrl = settings.serverUrl;
    config.region = TapTapRegion::China;
    config.tapDbEnabled = true;
    config.channel = AnalyticsManager::GetChannel();
    config.gameVersion = HostPlatform::Current().VersionText();
    config.advertiserIdCollection = false;
    _sdk->Init(config);

    AntiAddictionConfig kit;
    kit.gameIdentifier = settings.clientId;
    kit.useTimeLimit = true;
    kit.usePaymentLimit = false;
    kit.showSwitchAccount = true;
    // Capturing this is sound because the one instance is never destroyed.
    _sdk->InitAntiAddiction(
        kit, [this](int code, const std::string&) { OnAntiAddictionMessage(code); },
        [this](const std::string&) { OnAntiAddictionException(); });
}

void TapTapManager::LoginAsync(std::function<void(LoginResult)> callback) {
    _sdk->LoginWithTapTap([this, callback = std::move(callback)](std::optional<TapTapUser> user,
                                                                 std::optional<TapTapError> error) {
        if (user) {
            // Who logged in stays out of the log.
            spdlog::info("login sucess");
            // CurrentPlayer is set before the kit's verdict, so it stays set even when the answer
            // is AAReject or AAException.
            CurrentPlayer = std::move(user);
            // Stored before StartAntiAddiction, so that a verdict given during that call already
            // finds its callback. A newer login replaces a callback still waiting.
            _loginCallback = callback;
            _sdk->StartAntiAddiction(CurrentPlayer->objectId, true);
            return;
        }
        // Only errors raised by the SDK are logged and compared with the cancel code; anything
        // else, including no user and no error, ends as Exception.
        if (error && error->fromSdk) {
            LogError(*error);
            if (error->code == LoginCanceledCode) {
                spdlog::info("Login canceled by player.");
                callback(LoginResult::Cancel);
                return;
            }
        }
        callback(LoginResult::Exception);
    });
}

void TapTapManager::CheckLoginAsync(std::function<void(bool)> callback) {
    // Shared by both steps: whichever answers first answers, later answers are dropped.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(callback));
    // Copies of this lambda share one callback holder. It is emptied before the call, so a
    // repeated answer, even from inside the callback, finds nothing to run.
    auto reply = [answer](bool valid) {
        if (!*answer) return;
        auto f = std::move(*answer);
        *answer = nullptr;
        f(valid);
    };
    _sdk->GetCurrentUser([this, reply](std::optional<TapTapUser> user,
                                       std::optional<TapTapError> error) {
        if (error) {
            LogError(*error);
            reply(false);
            return;
        }
        if (!user) {
            reply(false);
            return;
        }
        TapTapUser remembered = *user;
        _sdk->IsAuthenticated(remembered, [this, reply, remembered](bool authenticated,
                                                                    std::optional<TapTapError> e) {
            if (e) {
                LogError(*e);
                reply(false);
                return;
            }
            // A user who is no longer authenticated leaves CurrentPlayer as it was.
            if (authenticated) CurrentPlayer = remembered;
            reply(authenticated);
        });
    });
}

Routine TapTapManager::Logout() {
    auto done = std::make_shared<CallbackYield>();
    _sdk->Logout([done] { done->Finish(); });
    // CurrentPlayer is cleared only after the SDK reports the logout done; until then it still
    // names the user.
    co_await done;
    CurrentPlayer.reset();
}

void TapTapManager::AnswerLogin(LoginResult result) {
    // Answered once: the kit speaks again later (time limits, account switches) with no login
    // waiting, and the splash screen that asked may be gone by then.
    auto callback = std::move(_loginCallback);
    // A moved-from std::function has an unspecified value, hence the explicit null. Clearing
    // before the call also keeps a login started inside the callback from being wiped.
    _loginCallback = nullptr;
    if (!callback) {
        spdlog::info("Anti-addiction answer {} with no login waiting", static_cast<int>(result));
        return;
    }
    callback(result);
}

void TapTapManager::OnAntiAddictionMessage(int code) {
    // Every code except 500 counts as a refusal: 500 gives Regist, 501 would give AAReject.
    AnswerLogin(code == AntiAddictionPassCode ? LoginResult::Regist : LoginResult::AAReject);
}

void TapTapManager::OnAntiAddictionException() {
    AnswerLogin(LoginResult::AAException);
}

}  // namespace com::ostrune::fennicrest
