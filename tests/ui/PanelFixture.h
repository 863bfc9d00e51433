#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <fstream>
#include <stdexcept>
#include "core/GameSession.h"
#include "core/PlayScreens.h"
#include "core/SpinScenario.h"
#include "engine/Audio.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNode.h"
#include "save/ArchiveManager.h"
#include "support/TestTables.h"
#include "ui/PanelCoin.h"
#include "ui/PanelItemBar.h"
#include "ui/PanelSlotMachine.h"

namespace com::ostrune::fennicrest::testing {

// The play panels built from the game's own layouts over a hand-made board of the test tables,
// with an in-memory archive and recorded sounds. Time moves only when the test steps frames.
class PanelFixture : public ::testing::Test {
  protected:
    static constexpr double Frame = 1.0 / 60.0;

    TestTables tables;
    // Edits a panel's layout before the panel is built (name of the layout, its JSON).
    std::function<void(const std::string&, nlohmann::ordered_json&)> editLayout;

    PanelFixture();
    void TearDown() override;

    // Starts a run with these symbols, places the listed marks on their cells (every other cell
    // holds an empty mark) and builds the panels.
    void Begin(const SpinScenario::Setup& setup, bool animations = true);
    void SetAnimations(bool on);

    // Runs a routine on the scheduler until it ends; answers the scaled seconds it took.
    double RunToEnd(Routine routine, double maxSeconds = 30);
    // Steps frames until `seconds` of scaled time have passed.
    void Advance(double seconds);

    GameSession& Session() { return _scenario->Session(); }
    GameController& Controller() { return Session().Controller; }
    GameSlot& Slot() { return Session().Slot; }
    SymbolPtr Mark(size_t i) const { return _scenario->Marks().at(i); }
    SymbolPtr Item(size_t i) const { return _scenario->Items().at(i); }
    HeadlessAudio& Audio() { return *_audio; }

    PanelSlotMachine& SlotMachine() { return *_slotMachine; }
    PanelCoin& Coin() { return *_coin; }
    PanelItemBar& ItemBar() { return *_itemBar; }
    UiNode& Screen() { return *_screen; }
    // The board cell that draws this instance (nullptr when none).
    UiNode* Cell(int instId);
    // The active flying coin labels.
    int FlyingCoins();

  private:
    UiNode& Mount(const std::string& layout);

    std::unique_ptr<SpinScenario> _scenario;
    HeadlessAudio* _audio = nullptr;
    UiNodePtr _screen;
    std::unique_ptr<PanelItemBar> _itemBar;
    std::unique_ptr<PanelCoin> _coin;
    std::unique_ptr<PanelSlotMachine> _slotMachine;
};

inline PanelFixture::PanelFixture() {
    tables.String(9, "第{0}次旋转")
        .String(160, "还剩{0}次 · 需支付{1}")
        .Symbol(1001, "s1001", 1, nullptr, 1, 1, 20)
        .Symbol(1002, "s1001", 2, nullptr, 1, 1, 20)
        .Symbol(2101, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(2102, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(2103, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(2104, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(2105, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(2106, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(2107, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(2108, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(2109, "s1", 0, nullptr, 2, 1, 20)
        .Symbol(3101, "s1", 0, nullptr, 3, 1, 20)
        .String(205, "旋转");
}

inline void PanelFixture::Begin(const SpinScenario::Setup& setup, bool animations) {
    tables.Load();
    Scheduler::Instance().StopAll();
    ArchiveManager::Shutdown();
    ArchiveManager::Initialize(std::nullopt);
    EngineRandom::Instance().Seed(7);
    auto audio = std::make_unique<HeadlessAudio>(&Scheduler::Instance());
    _audio = audio.get();
    Audio::SetBackend(std::move(audio));

    _scenario = std::make_unique<SpinScenario>();
    _scenario->Begin(setup);
    auto& slot = Slot();
    slot.Spin();
    // The listed marks take their cells; whatever stood there moves to theirs.
    for (size_t i = 0; i < setup.marks.size(); ++i) {
        const auto& want = setup.marks[i];
        const SymbolPtr& mark = _scenario->Marks().at(i);
        for (const auto& other : slot.Symbols)
            if (other != mark && other->active && other->IsMark() && other->x == want.x &&
                other->y == want.y) {
                other->x = mark->x;
                other->y = mark->y;
            }
        mark->x = want.x;
        mark->y = want.y;
    }
    SetAnimations(animations);

    _screen = std::make_shared<UiNode>("screen");
    _screen->AnchorMin = {0, 0};
    _screen->AnchorMax = {1, 1};
    _screen->Size = {0, 0};
    _itemBar = std::make_unique<PanelItemBar>(Mount("PanelItemBar"));
    _coin = std::make_unique<PanelCoin>(Mount("PanelCoin"), _itemBar.get());
    _slotMachine =
        std::make_unique<PanelSlotMachine>(Mount("PanelSlotMachine"), _itemBar.get(), _coin.get());
    auto& screens = PlayScreens::Current();
    screens.Slot = _slotMachine.get();
    screens.Coin = _coin.get();
    _slotMachine->Bind();
    _coin->Bind();
}

inline UiNode& PanelFixture::Mount(const std::string& layout) {
    std::ifstream in(LayoutPath(layout));
    if (!in) throw std::runtime_error("no layout " + layout);
    auto json = nlohmann::ordered_json::parse(in);
    if (editLayout) editLayout(layout, json);
    return _screen->AddChild(LayoutFromJson(json, layout));
}

inline void PanelFixture::SetAnimations(bool on) {
    Preferences::Instance().SetInt("ShowAnimation", on ? 1 : 0);
}

inline void PanelFixture::TearDown() {
    Scheduler::Instance().StopAll();
    Scheduler::Instance().ClearLastError();
    // The scenario's screens go with it; the panels must not outlive the board they draw.
    PlayScreens::Current().Slot = nullptr;
    PlayScreens::Current().Coin = nullptr;
    _slotMachine.reset();
    _coin.reset();
    _itemBar.reset();
    _scenario.reset();
    _screen.reset();
    Audio::SetBackend(nullptr);
    ArchiveManager::Shutdown();
    Preferences::Instance().SetInt("ShowAnimation", 1);
}

inline double PanelFixture::RunToEnd(Routine routine, double maxSeconds) {
    auto& scheduler = Scheduler::Instance();
    double start = scheduler.ScaledTime();
    auto handle = scheduler.Start(std::move(routine), "test");
    while (!handle.Done() && scheduler.ScaledTime() - start < maxSeconds) scheduler.Advance(Frame);
    if (!handle.Done()) ADD_FAILURE() << "the routine did not end within " << maxSeconds << " s";
    if (handle.Failed()) std::rethrow_exception(handle.Error());
    return scheduler.ScaledTime() - start;
}

inline void PanelFixture::Advance(double seconds) {
    auto& scheduler = Scheduler::Instance();
    double end = scheduler.ScaledTime() + seconds;
    while (!Scheduler::Reached(scheduler.ScaledTime(), end)) scheduler.Advance(Frame);
}

inline UiNode* PanelFixture::Cell(int instId) {
    for (const auto& s : _slotMachine->Slots())
        if (s.symbol->InstID == instId) return s.transf;
    return nullptr;
}

inline int PanelFixture::FlyingCoins() {
    int n = 0;
    UiNode* dest = _screen->Find("PanelCoin/turn/dest");
    for (const auto& c : dest->Children())
        if (c->Active()) ++n;
    return n;
}

}  // namespace com::ostrune::fennicrest::testing
