#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "ui/AccountPopups.h"
#include "ui/Autoplay.h"
#include "ui/SaveFailureTip.h"

namespace com::ostrune::fennicrest {

class PanelMenu;
class PanelOption;
class PanelMessage;
class PanelWaiting;
class PanelDebug;
class PanelVersion;

// The "menu" scene: the title screen with the level choice, the options and the overlays.
class MenuScene : public Scene {
  public:
    static constexpr const char* SceneName = "menu";
    // Autoplay: frames the menu stays on screen after the run before it is reported over.
    static constexpr int BackFrames = 45;

    struct Options {
        // Plays one run by itself (--autoplay): new game, the plan's level, then the run in
        // "main"; `onAutoplayDone` is told once the menu is back after it (true), or when the
        // level could not be started (false, with the plan's failure).
        std::shared_ptr<Autoplay::MenuPlan> autoplay;
        std::function<void(bool ok)> onAutoplayDone;
        // Tables to load when none are loaded yet (empty: the game's own).
        std::filesystem::path tablesDir;
    };

    static inline MenuScene* Instance = nullptr;

    MenuScene();
    explicit MenuScene(Options options);
    ~MenuScene() override;

    std::string Name() const override { return SceneName; }
    void OnEnter() override;
    void Update(double dt) override;
    void OnExit() override;

    static void Register();
    static void Register(Options options);

    PanelMenu& Menu() const { return *_menu; }
    PanelOption& Option() const { return *_option; }

  private:
    void UpdateAutoplay(double dt);

    Options _options;
    std::unique_ptr<PanelMenu> _menu;
    std::unique_ptr<PanelOption> _option;
    AccountPopups _accountPopups;
    std::unique_ptr<PanelDebug> _debug;
    std::unique_ptr<PanelMessage> _message;
    std::unique_ptr<PanelWaiting> _waiting;
    std::unique_ptr<PanelVersion> _version;
    SaveFailureTip _saveFailureTip;
    // Autoplay: the run was started on an earlier visit, so this visit follows its end.
    bool _backFromRun = false;
    double _backSince = 0;
    int _backFrames = 0;
    bool _autoplayDone = false;
};

}  // namespace com::ostrune::fennicrest
