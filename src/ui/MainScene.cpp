#include "ui/MainScene.h"

#include <spdlog/spdlog.h>

#include "core/GameSession.h"
#include "core/PlayScreens.h"
#include "data/GameAssets.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/ui/UiLayout.h"
#include "save/ArchiveManager.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "services/BgmPlayer.h"
#include "services/Overlays.h"
#include "ui/Autoplay.h"
#include "ui/GameInitializer.h"
#include "ui/PanelBook.h"
#include "ui/PanelChoose.h"
#include "ui/PanelCoin.h"
#include "ui/PanelDebug.h"
#include "ui/PanelDetail.h"
#include "ui/PanelItem.h"
#include "ui/PanelItemBar.h"
#include "ui/PanelMessage.h"
#include "ui/PanelOption.h"
#include "ui/PanelPackage.h"
#include "ui/PanelSlotMachine.h"
#include "ui/PanelTask.h"
#include "ui/PanelTutorial.h"
#include "ui/PanelVersion.h"
#include "ui/PanelWaiting.h"
#include "ui/PanelWin.h"

namespace com::ostrune::fennicrest {

namespace {

// What the rules core talks to while no scene is open.
HeadlessScreens& Offstage() {
    static HeadlessScreens screens;
    return screens;
}

// Places a panel's layout into its slot of the scene layout.
UiNode& Mount(UiNode& sceneLayout, const std::string& panel) {
    UiNode* slot = sceneLayout.Find(panel);
    if (!slot) throw LayoutError("layout MainScene: no slot \"" + panel + "\"");
    return slot->AddChild(LoadLayout(LayoutPath(panel)));
}

}  // namespace

MainScene::MainScene() : MainScene(Options{}) {}

MainScene::MainScene(Options options) : _options(std::move(options)) {
    _fallback.Policy = _options.policy;
    _fallback.Endless = false;
    _screens =
        Screens{&_fallback, &_fallback, &_fallback, &_fallback, &AnalyticsManager::Instance()};
    Instance = this;
}

MainScene::~MainScene() {
    OnExit();
    if (Instance == this) Instance = nullptr;
}

void MainScene::Register() {
    Register(Options{});
}

void MainScene::Register(Options options) {
    SceneManager::Instance().Register(SceneName,
                                      [options] { return std::make_unique<MainScene>(options); });
}

void MainScene::EnsureServices(const std::filesystem::path& tablesDir) {
    auto& tables = GameTables::Instance();
    if (!tables.IsLoaded())
        tables.LoadFromDirectory(tablesDir.empty() ? GameTables::DefaultTablesDir() : tablesDir);
    GameAssets::Initialzie();
    if (!ArchiveManager::Initialized()) ArchiveManager::Initialize(HostPlatform::DataFolder());
    // The start screen starts the sound once; a screen opened without it (tests of one scene)
    // does. Again at every entry it would cut a music fade short and lift lowered music.
    if (!AudioManager::Instance().Initialized()) AudioManager::Instance().Initialize();
    // The services reach the overlays of whichever scene shows them.
    auto& overlays = Overlays::Current();
    overlays.Tip = [](const std::string& text, double seconds) {
        PanelMessage::ShowTip(text, seconds);
    };
    overlays.Wait = [] { PanelWaiting::Show(); };
    overlays.EndWait = [] { PanelWaiting::Hide(); };
}

void MainScene::CreatePanels() {
    UiNode& layout = Root().AddChild(LoadLayout(LayoutPath("MainScene")));
    _itemBar = std::make_unique<PanelItemBar>(Mount(layout, "PanelItemBar"));
    _coin = std::make_unique<PanelCoin>(Mount(layout, "PanelCoin"), _itemBar.get());
    _slotMachine = std::make_unique<PanelSlotMachine>(Mount(layout, "PanelSlotMachine"),
                                                      _itemBar.get(), _coin.get());
    CreatePopups();
}

void MainScene::CreatePopups() {
    // One line per popup as it arrives; the headless answers stand in for those still missing.
    UiNode* popupsSlot = Root().Find("MainScene/Popups");
    if (!popupsSlot) throw LayoutError("layout MainScene: no slot \"Popups\"");
    UiNode& popups = *popupsSlot;
    auto mount = [&popups](const char* panel) -> UiNode& {
        return popups.AddChild(LoadLayout(LayoutPath(panel)));
    };
    _choose = std::make_unique<PanelChoose>(mount("PanelChoose"));
    _screens.Choose = _choose.get();
    _task = std::make_unique<PanelTask>(mount("PanelTask"));
    _screens.Task = _task.get();
    _win = std::make_unique<PanelWin>(mount("PanelWin"));
    _screens.Win = _win.get();
    // The inventory screens; a detail opens over any of them.
    _package = std::make_unique<PanelPackage>(mount("PanelPackage"));
    _item = std::make_unique<PanelItem>(mount("PanelItem"));
    _book = std::make_unique<PanelBook>(mount("PanelBook"));
    _detail = std::make_unique<PanelDetail>(mount("PanelDetail"));
    _coin->SetPackagePanel(&_package->Root());
    _coin->SetItemPanel(&_item->Root());
    _option = std::make_unique<PanelOption>(mount("PanelOption"));
    _accountPopups.Mount(popups);
    _debug = std::make_unique<PanelDebug>(mount("PanelDebug"));
    // Above the play panels and offers it points at, below the message popup.
    _tutorial = std::make_unique<PanelTutorial>(mount("PanelTutorial"));
    _screens.Tutorial = _tutorial.get();
    _message = std::make_unique<PanelMessage>(mount("PanelMessage"));
    _waiting = std::make_unique<PanelWaiting>(mount("PanelWaiting"));
    _version = std::make_unique<PanelVersion>(mount("PanelVersion"));
    _slotMachine->PlaySound = [](const std::string& clip) {
        AudioManager::Instance().PlaySound(clip, false);
    };
    _bgm = std::make_unique<BgmPlayer>(std::vector<std::string>{"music_main"});
    _bgm->OnEnable();
}

void MainScene::InstallScreens() {
    auto& s = PlayScreens::Current();
    s.Slot = _slotMachine.get();
    s.Coin = _coin.get();
    s.Task = _screens.Task;
    s.Win = _screens.Win;
    s.Choose = _screens.Choose;
    s.Tutorial = _screens.Tutorial;
    s.Analytics = _screens.Analytics;
    s.Scenes = this;
}

void MainScene::StartRun() {
    auto& ar = ArchiveManager::Archive();
    const auto* levels = GameTables::Instance().GetTable<LevelTable>();
    if (!ar.playing && levels && !levels->Find(ar.level)) {
        // The menu records the chosen level; opened without one (or with the -1 a won level
        // leaves for the menu), the first level is played.
        const int level = levels->Table.empty() ? FirstLevel : levels->Table.front().id;
        spdlog::info("No level chosen ({}); a new run of level {} starts", ar.level, level);
        ar.level = level;
        ArchiveManager::Save();
    }
    _session = std::make_unique<GameSession>();
    _session->Start();
}

void MainScene::OnEnter() {
    // Opened first, the play screen goes to the start screen, which makes the services.
    if (!GameInitializer::Check(SceneName)) return;
    EnsureServices(_options.tablesDir);
    if (_options.backgroundSaves) ArchiveManager::SetBackgroundWrites(true);
    CreatePanels();
    InstallScreens();
    Input::Instance().SetSpaceTarget(&_slotMachine->SpinButton());
    Input::Instance().SetEscapeHandler([this] { OnBack(); });
    StartRun();
}

void MainScene::OnBack() {
    // Back on the bare play screen opens the options; over an offer, the tutorial or a popup
    // with no way out it does nothing: it never takes a decision.
    if (!_coin || !PanelOption::Instance) return;
    UiNode& option = _coin->OptionButton();
    UiNode* root = &option;
    while (root->Parent()) root = root->Parent();
    if (option.ActiveInHierarchy() && IsUncovered(*root, option))
        PanelOption::Instance->PopUp(true);
}

void MainScene::OnExit() {
    if (!_session && !_slotMachine) return;
    // The loop first, then the panels it drives; the rules core then talks to no one.
    _session.reset();
    // Whatever the run saved is on disk before the next scene or the end of the process.
    ArchiveManager::Flush();
    _slotMachine.reset();
    _coin.reset();
    _itemBar.reset();
    _bgm.reset();
    _version.reset();
    _waiting.reset();
    _message.reset();
    _tutorial.reset();
    _debug.reset();
    _detail.reset();
    _book.reset();
    _item.reset();
    _package.reset();
    _accountPopups.Reset();
    _option.reset();
    _win.reset();
    _task.reset();
    _choose.reset();
    Offstage().Install();
    PlayScreens::Current().Analytics = &AnalyticsManager::Instance();
}

void MainScene::Update(double dt) {
    if (!_slotMachine) return;  // forwarded to the start screen
    if (_session) _slotMachine->ShowSpinReady(_session->Controller.WaitingForSpin());
    _slotMachine->UpdateHurry();
    _saveFailureTip.Update();
    if (_options.autoplay) {
        Autoplay::UpdatePopups(dt, _options.policy, _options.autoplayPause);
        UpdateAutoplay(dt);
    }
}

void MainScene::UpdateAutoplay(double dt) {
    if (_runOver || !_session || !_session->Controller.WaitingForSpin()) {
        _waitedForSpin = 0;
        return;
    }
    _waitedForSpin += dt;
    if (_waitedForSpin < _options.autoplayPause) return;
    _waitedForSpin = 0;
    PressNode(_slotMachine->SpinButton());
}

void MainScene::LoadScene(const std::string& name) {
    auto& scenes = SceneManager::Instance();
    if (name != "menu") {
        scenes.LoadScene(name);
        return;
    }
    // The rules core asks for the menu when the run is over.
    _runOver = true;
    if (_options.onRunEnded) {
        _options.onRunEnded();
    } else if (scenes.Has(name)) {
        scenes.LoadScene(name);
    } else {
        spdlog::info("The run is over and there is no menu; a new run starts");
        scenes.LoadScene(SceneName);
    }
}

}  // namespace com::ostrune::fennicrest
