#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameController.h"
#include "core/GameSession.h"
#include "core/PlayScreens.h"
#include "data/GameTables.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "services/AudioManager.h"
#include "support/ScratchDir.h"
#include "support/StepUntil.h"
#include "ui/Autoplay.h"
#include "ui/MainScene.h"
#include "ui/MenuScene.h"
#include "ui/PanelMenu.h"
#include "ui/PanelOption.h"

namespace com::ostrune::fennicrest::testing {

namespace fs = std::filesystem;

// Analytics events in the order they came, as "name" or "name:argument".
struct RecordingAnalytics : IAnalytics {
    std::vector<std::string> events;
    // Whether the archive said a run was stored when the level choice was reported.
    bool playingAtChoose = true;
    bool savedPlayingAtChoose = true;

    void OnPageBegin(const std::string& page) override { events.push_back("begin:" + page); }
    void OnPageEnd(const std::string& page) override { events.push_back("end:" + page); }
    void OnLevelEnd(const std::string& reason) override { events.push_back("levelEnd:" + reason); }
    void OnLevelChoose(const std::string& level) override {
        events.push_back("choose:" + level);
        playingAtChoose = ArchiveManager::Archive().playing;
        std::ifstream in(ArchiveManager::ArchivePath());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        savedPlayingAtChoose = text.find("\"playing\":true") != std::string::npos;
    }
};

// The "menu" and "main" scenes on the headless backend over the game's own tables and layouts,
// with the archive and preferences in memory for a fresh folder: each Launch is one start of
// the game.
class MenuFixture : public ::testing::Test {
  protected:
    static constexpr const char* Menu = "MenuScene/PanelMenu/PanelMenu/";
    static constexpr const char* MenuPopups = "MenuScene/Popups/";
    static constexpr const char* MainPopups = "MainScene/Popups/";
    static constexpr const char* Levels = "MenuScene/PanelMenu/PanelMenu/levels/";
    static constexpr const char* CoinOption = "MainScene/PanelCoin/PanelCoin/top/option";

    fs::path dir;
    std::unique_ptr<HeadlessApp> app;
    RecordingAnalytics analytics;
    MenuScene::Options menuOptions;
    MainScene::Options mainOptions;

    void SetUp() override {
        dir = ScratchDir("menu");
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
        Preferences::Instance().DeleteAll();
        AudioManager::Reset();
        EngineRandom::Instance().Seed(5);
    }
    void TearDown() override {
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        HostPlatform::SetDataFolder({});
        AudioManager::Reset();
        PlayScreens::RestoreDefaults();
        Scheduler::Instance().SetTimeScale(1);
        Preferences::Instance().DeleteAll();
        Preferences::Instance().SetInt("ShowAnimation", 1);
        Preferences::Instance().SetInt("Accelerate", 0);
        fs::remove_all(dir);
    }

    // Writes the archive a start of the game finds (no run stored).
    void StoreArchive(const std::function<void(ArchiveManager::ArchiveData&)>& edit) {
        ArchiveManager::Shutdown();
        ArchiveManager::Initialize(dir);
        edit(ArchiveManager::Archive());
        ArchiveManager::Save();
        ArchiveManager::Shutdown();
    }

    // A new start of the game on the menu; the process-wide archive is read again.
    void Launch() {
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        PlayScreens::Current().Analytics = &analytics;
        MenuScene::Register(menuOptions);
        MainScene::Register(mainOptions);
        AppOptions o;
        o.dataFolder = dir;
        app = std::make_unique<HeadlessApp>(o);
        app->Start(MenuScene::SceneName);
    }

    std::string SceneName() { return app->Current() ? app->Current()->Name() : std::string(); }
    GameController& Controller() { return MainScene::Instance->Session()->Controller; }
    PanelMenu& MenuPanel() { return *PanelMenu::Instance; }

    template <class Done>
    bool StepUntil(Done done, int maxFrames = 20000, double dt = 1.0 / 30.0) {
        return testing::StepUntil(*app, done, maxFrames, dt);
    }
    // One frame; a scene load it started is waited out (the screen fades through black).
    void Frame() {
        app->Step(1);
        app->Settle();
    }
    // Lets a scene switch that was asked for happen, and the screen settle after it.
    void Settle() {
        app->Settle();
        app->Step(SettleFrames);
    }
    // Frames a new scene may take to come in before it takes presses.
    static constexpr int SettleFrames = 20;

    bool Press(std::string_view path) { return app->Press(path); }
    bool Visible(std::string_view path) {
        UiNode* node = app->Find(path);
        return node && node->ActiveInHierarchy();
    }
    std::string Text(std::string_view path) {
        UiNode* node = app->Find(path);
        if (!node || !node->Text) {
            ADD_FAILURE() << "no label " << path;
            return {};
        }
        return node->Text->text;
    }
    std::string Sprite(std::string_view path) {
        UiNode* node = app->Find(path);
        if (!node || !node->Image) {
            ADD_FAILURE() << "no image " << path;
            return {};
        }
        return node->Image->sprite;
    }
    // A child of level page k (in view order).
    UiNode& PageNode(int k, const char* child) {
        UiNode* node = MenuPanel().Pages().at(static_cast<size_t>(k))->Find(child);
        if (!node) throw std::runtime_error(std::string("no page child ") + child);
        return *node;
    }
    std::string PageText(int k, const char* child) {
        UiNode& node = PageNode(k, child);
        return node.Text ? node.Text->text : std::string();
    }

    // From the menu into a new run of the level on page k, up to the first spin.
    void StartLevelOnPage(int k) {
        ASSERT_TRUE(Press(std::string(Menu) + "title/buttons/start"));
        while (MenuPanel().CentredPage() < k) ASSERT_TRUE(Press(std::string(Levels) + "next"));
        ASSERT_TRUE(PressNode(PageNode(k, "bt")));
        Settle();
        ASSERT_EQ(SceneName(), MainScene::SceneName);
    }
    // Steps until the loop waits for the spin press, closing popups and picking offers on the
    // way as a player would.
    bool WaitForSpin() {
        return StepUntil([&] {
            Autoplay::PressPopup(Autoplay::Options{});
            return MainScene::Instance && Controller().WaitingForSpin();
        });
    }
    void SpinOnce() {
        ASSERT_TRUE(WaitForSpin());
        int turn = Controller().Turn;
        Controller().Spin();
        ASSERT_TRUE(StepUntil([&] {
            Autoplay::PressPopup(Autoplay::Options{});
            return Controller().WaitingForSpin() && Controller().Turn != turn;
        }));
    }
};

}  // namespace com::ostrune::fennicrest::testing
