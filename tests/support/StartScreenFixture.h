#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/GameTables.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "services/AudioManager.h"
#include "services/TapTapManager.h"
#include "ui/GameInitializer.h"
#include "ui/PanelLogin.h"
#include "ui/SplashScene.h"

namespace com::ostrune::fennicrest::testing {

// The start screen on the headless backend as at a first start of the process: the game's
// tables, the archive and the preferences in memory, no guest account, and stand-ins for the
// menu (counting its openings) and the play screen.
class StartScreenFixture : public ::testing::Test {
  protected:
    // A scene that asks the initializer first, as every scene of the game does.
    struct StandIn : Scene {
        explicit StandIn(std::string name) : _name(std::move(name)) {}
        std::string Name() const override { return _name; }
        void OnEnter() override { GameInitializer::Check(_name); }
        std::string _name;
    };

    void SetUp() override {
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
        Preferences::Instance().DetachFile();
        Preferences::Instance().SetString(PanelLogin::AccountKey, "");
        ArchiveManager::Shutdown();
        ArchiveManager::Initialize(std::nullopt);
        SplashController::ResetInitialized();
        GameInitializer::SetReady(false);
        SceneManager::Instance().Reset();
        SplashScene::Register();
        SceneManager::Instance().Register("menu", [this] {
            ++menus;
            return std::make_unique<StandIn>("menu");
        });
        SceneManager::Instance().Register("main", [] { return std::make_unique<StandIn>("main"); });
    }
    void TearDown() override {
        app.reset();
        SceneManager::Instance().Reset();
        TapTapManager::Instance().Reset();
        ArchiveManager::Shutdown();
        AudioManager::Reset();
        GameInitializer::SetReady(false);
        Preferences::Instance().SetString(PanelLogin::AccountKey, "");
        PanelLogin::LoginNickName.clear();
    }

    void Open(const std::string& scene = "splash") {
        app = std::make_unique<HeadlessApp>();
        app->Start(scene);
    }

    std::unique_ptr<HeadlessApp> app;
    int menus = 0;
};

}  // namespace com::ostrune::fennicrest::testing
