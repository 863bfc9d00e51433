/*
 * Builds the title screen on entry, with the menu in its own layout slot and the options, account
 * and overlay panels in a shared popup slot, and drops them on exit. Each frame polls the save
 * failure tip and, when a plan was given, advances autoplay. Scenes made from the same registered
 * options share that plan through its pointer, so what one visit notes there is seen by the next.
 */
#include "ui/MenuScene.h"

#include <spdlog/spdlog.h>

#include "engine/ui/UiLayout.h"
#include "ui/GameInitializer.h"
#include "ui/MainScene.h"
#include "ui/PanelDebug.h"
#include "ui/PanelMenu.h"
#include "ui/PanelMessage.h"
#include "ui/PanelOption.h"
#include "ui/PanelVersion.h"
#include "ui/PanelWaiting.h"

namespace com::ostrune::fennicrest {

namespace {

UiNode& Slot(UiNode& layout, const char* name) {
    UiNode* slot = layout.Find(name);
    if (!slot) throw LayoutError(std::string("layout MenuScene: no slot \"") + name + "\"");
    return *slot;
}

UiNode& Mount(UiNode& slot, const char* panel) {
    return slot.AddChild(LoadLayout(LayoutPath(panel)));
}

}  // namespace

MenuScene::MenuScene() : MenuScene(Options{}) {}

MenuScene::MenuScene(Options options) : _options(std::move(options)) {
    Instance = this;
}

MenuScene::~MenuScene() {
    OnExit();
    if (Instance == this) Instance = nullptr;
}

void MenuScene::Register() {
    Register(Options{});
}

void MenuScene::Register(Options options) {
    SceneManager::Instance().Register(SceneName,
                                      [options] { return std::make_unique<MenuScene>(options); });
}

void MenuScene::OnEnter() {
    // A failed check leaves the panels unbuilt; Menu() and Option() must not be called then.
    if (!GameInitializer::Check(SceneName)) return;
    MainScene::EnsureServices(_options.tablesDir);
    UiNode& layout = Root().AddChild(LoadLayout(LayoutPath("MenuScene")));
    UiNode& popups = Slot(layout, "Popups");
    _menu = std::make_unique<PanelMenu>(Mount(Slot(layout, "PanelMenu"), "PanelMenu"));
    _option = std::make_unique<PanelOption>(Mount(popups, "PanelOption"));
    _accountPopups.Mount(popups);
    _debug = std::make_unique<PanelDebug>(Mount(popups, "PanelDebug"));
    _message = std::make_unique<PanelMessage>(Mount(popups, "PanelMessage"));
    _waiting = std::make_unique<PanelWaiting>(Mount(popups, "PanelWaiting"));
    _version = std::make_unique<PanelVersion>(Mount(popups, "PanelVersion"));
    // Read once per visit: a run started during this visit does not count, only one that a later
    // visit finds already started.
    _backFromRun = _options.autoplay && _options.autoplay->runStarted;
}

// Reverse order of OnEnter. The destructor calls this too.
void MenuScene::OnExit() {
    _version.reset();
    _waiting.reset();
    _message.reset();
    _debug.reset();
    _accountPopups.Reset();
    _option.reset();
    _menu.reset();
}

void MenuScene::Update(double dt) {
    _saveFailureTip.Update();
    if (_options.autoplay) UpdateAutoplay(dt);
}

void MenuScene::UpdateAutoplay(double dt) {
    if (_autoplayDone) return;
    auto& plan = *_options.autoplay;
    if (!plan.failure.empty()) {
        spdlog::error("Autoplay: {}", plan.failure);
        // Set before the callback, so that the outcome is reported once.
        _autoplayDone = true;
        if (_options.onAutoplayDone) _options.onAutoplayDone(false);
        return;
    }
    if (!_backFromRun) {
        Autoplay::UpdateMenu(dt, plan);
        return;
    }
    // The run was started from here before: the menu is back, so it is over. A moment on
    // screen first, so the player sees where it ended, also when the game runs faster.
    _backSince += dt;
    _backFrames += 1;
    // Both limits must be met: with a pause of 1 and steps of 0.5 the time is up on frame 2, yet
    // the report waits for frame 45.
    if (_backSince < plan.pause || _backFrames < BackFrames) return;
    _autoplayDone = true;
    if (_options.onAutoplayDone) _options.onAutoplayDone(true);
}

}  // namespace com::ostrune::fennicrest
