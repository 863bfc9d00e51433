#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "engine/Scene.h"
#include "services/LoginTypes.h"
#include "ui/SaveFailureTip.h"

namespace com::ostrune::fennicrest {

class PanelAge;
class PanelLogin;
class PanelMessage;
class PanelPolicy;
class PanelVersion;
class PanelWaiting;
class ButtonSound;

// The start screen: makes the process-wide services once, one step a frame behind the waiting
// overlay, logs a returning player in without a question, else shows the login buttons. Every
// successful login loads "menu".
class SplashController {
  public:
    static constexpr int TextNickName = 57;
    static constexpr int TextGuestName = 203;
    static constexpr int TextGuestButton = 59;
    static constexpr int TextTapTapButton = 120;
    static constexpr int TextPolicyButton = 121;

    SplashController(UiNode& layout, PanelLogin& login, std::filesystem::path tablesDir);
    ~SplashController();

    Routine ProcessStart();
    Routine ProcessQuickGuest();
    Routine ProcessQuickTapTap();
    void OnGuest();
    void OnTaptap();
    void OnApple() {}
    void OnLoginSuccess(ProfileType type, LoginResult result);

    bool LoginSucceeded() const { return _loginSuccess; }
    // The services were made in this process (a later visit, after a logout, skips them).
    static bool Initialized() { return _initialized; }
    static void ResetInitialized() { _initialized = false; }

  private:
    PanelLogin* _panelLogin;
    UiNode* _btTaptap;
    UiNode* _btApple;
    UiNode* _btGuest;
    bool _loginSuccess = false;
    // Watched by the TapTap login's answer, which may come after this screen is gone (the kit
    // answers when it likes; the player may have logged in as a guest meanwhile).
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::filesystem::path _tablesDir;
    static inline bool _initialized = false;
};

class SplashScene : public Scene {
  public:
    static constexpr const char* SceneName = "splash";

    struct Options {
        std::filesystem::path tablesDir;
        // Registers a new guest by itself (--autoplay) with a made-up adult identity.
        bool autoplay = false;
        // Told once autoplay stops trying: its form was sent AutoplayLoginTries times and the
        // start screen is still there (no verification service, or it refused the identity).
        std::function<void()> onAutoplayGaveUp;
    };

    static constexpr int AutoplayLoginTries = 3;

    static inline SplashScene* Instance = nullptr;

    SplashScene();
    explicit SplashScene(Options options);
    ~SplashScene() override;

    std::string Name() const override { return SceneName; }
    void OnEnter() override;
    void Update(double dt) override;
    void OnExit() override;

    static void Register();
    static void Register(Options options);

    SplashController& Controller() { return *_controller; }
    PanelLogin& Login() { return *_login; }

  private:
    static constexpr double AutoplayPause = 0.3;
    // No real person: a sample identity with a valid check character, born 1990.
    static constexpr const char* AutoplayName = "测试玩家";
    static constexpr const char* AutoplayIdCard = "110101199003071233";
    void UpdateAutoplay(double dt);

    Options _options;
    std::unique_ptr<PanelLogin> _login;
    std::unique_ptr<PanelAge> _age;
    std::unique_ptr<PanelPolicy> _policy;
    std::unique_ptr<PanelMessage> _message;
    std::unique_ptr<PanelWaiting> _waiting;
    std::unique_ptr<PanelVersion> _version;
    std::unique_ptr<SplashController> _controller;
    std::unique_ptr<ButtonSound> _policySound;
    // The start screen already says when progress cannot be kept (a browser refusing storage).
    SaveFailureTip _saveFailureTip;
    double _autoplayWait = 0;
    int _autoplaySubmits = 0;
    bool _autoplayGaveUp = false;
};

}  // namespace com::ostrune::fennicrest
