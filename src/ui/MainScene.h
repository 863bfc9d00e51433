#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/HeadlessScreens.h"
#include "core/PlayScreens.h"
#include "engine/Scene.h"
#include "ui/AccountPopups.h"
#include "ui/SaveFailureTip.h"

namespace com::ostrune::fennicrest {

class GameSession;
class PanelCoin;
class PanelItemBar;
class PanelSlotMachine;
class PanelChoose;
class PanelTask;
class PanelWin;
class PanelOption;
class PanelTutorial;
class PanelMessage;
class PanelWaiting;
class PanelDebug;
class PanelDetail;
class PanelItem;
class PanelPackage;
class PanelBook;
class PanelVersion;
class BgmPlayer;

// The "main" scene: the board and the play panels around one run of the rules core.
// Resumes the stored run, or starts a new run of the level the menu recorded in the archive.
// The end of a run opens the menu.
class MainScene : public Scene, public ISceneLoader {
  public:
    static constexpr const char* SceneName = "main";
    static constexpr int FirstLevel = 1;

    struct Options {
        // Plays the run by itself through the real buttons; offers are picked by `policy`.
        bool autoplay = false;
        ChoosePolicy policy = ChoosePolicy::First;
        // Scaled seconds the autoplayer looks at the resting board before each spin.
        double autoplayPause = 0.3;
        // Told when the run is over (a "menu" request); when empty the menu opens (a new run
        // starts where no menu is registered).
        std::function<void()> onRunEnded;
        // Tables to load when none are loaded yet (empty: the game's own).
        std::filesystem::path tablesDir;
        // Archive files are written on a thread of their own, so that a save never holds up a
        // frame (the window); off, every save is on disk before it returns (headless runs).
        bool backgroundSaves = false;
    };

    // The screens the rules core talks to besides the board and money panels. Each points at
    // the scene's headless answers until its panel exists; a panel is plugged in with one
    // line in CreatePopups().
    struct Screens {
        IPanelTask* Task = nullptr;
        IPanelWin* Win = nullptr;
        IPanelChoose* Choose = nullptr;
        IPanelTutorial* Tutorial = nullptr;
        IAnalytics* Analytics = nullptr;
    };

    static inline MainScene* Instance = nullptr;

    MainScene();
    explicit MainScene(Options options);
    ~MainScene() override;

    std::string Name() const override { return SceneName; }
    void OnEnter() override;
    void Update(double dt) override;
    void OnExit() override;

    // The rules core asks for another scene when the run is over.
    void LoadScene(const std::string& name) override;

    // Registers the scene's factory with the scene manager.
    static void Register();
    static void Register(Options options);
    // Tables, symbol sprites, the archive and the sound, each started once per process.
    static void EnsureServices(const std::filesystem::path& tablesDir = {});

    PanelSlotMachine& SlotMachine() const { return *_slotMachine; }
    PanelCoin& Coin() const { return *_coin; }
    PanelItemBar& ItemBar() const { return *_itemBar; }
    GameSession* Session() const { return _session.get(); }
    HeadlessScreens& Fallback() { return _fallback; }
    Screens& InUse() { return _screens; }
    const Options& GetOptions() const { return _options; }

  private:
    // The back key when no popup has a way out to press.
    void OnBack();
    void CreatePanels();
    void CreatePopups();
    void InstallScreens();
    void StartRun();
    void UpdateAutoplay(double dt);

    Options _options;
    HeadlessScreens _fallback;
    Screens _screens;
    std::unique_ptr<PanelItemBar> _itemBar;
    std::unique_ptr<PanelCoin> _coin;
    std::unique_ptr<PanelSlotMachine> _slotMachine;
    std::unique_ptr<PanelChoose> _choose;
    std::unique_ptr<PanelTask> _task;
    std::unique_ptr<PanelWin> _win;
    std::unique_ptr<PanelOption> _option;
    AccountPopups _accountPopups;
    std::unique_ptr<PanelPackage> _package;
    std::unique_ptr<PanelItem> _item;
    std::unique_ptr<PanelBook> _book;
    std::unique_ptr<PanelDetail> _detail;
    std::unique_ptr<PanelDebug> _debug;
    std::unique_ptr<PanelTutorial> _tutorial;
    std::unique_ptr<PanelMessage> _message;
    std::unique_ptr<PanelWaiting> _waiting;
    std::unique_ptr<PanelVersion> _version;
    std::unique_ptr<BgmPlayer> _bgm;
    std::unique_ptr<GameSession> _session;
    double _waitedForSpin = 0;
    bool _runOver = false;
    SaveFailureTip _saveFailureTip;
};

}  // namespace com::ostrune::fennicrest
