#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/RoutineHandle.h"
#include "engine/Scheduler.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "ui/PanelFixture.h"

namespace com::ostrune::fennicrest::testing {

// The play panels of PanelFixture plus the popups under test, built from their own layouts on
// the same screen. The texts the popups show carry their arguments visibly; the rewarded videos
// are answered by the test.
class PopupFixture : public PanelFixture {
  protected:
    PopupFixture() {
        tables.String(2, "选择一个标记")
            .String(3, "选择一个道具")
            .String(4, "选择一个精华")
            .String(5, "没有标记")
            .String(6, "没有道具")
            .String(7, "没有精华")
            .String(8, "spins {0} goal {1}")
            .String(12, "reroll {0}")
            .String(21, "win")
            .String(22, "lose")
            .String(28, "begin<symbol=1001>")
            .String(29, "review <s=1>{0}</s> {1}")
            .String(31, "paid {0}")
            .String(32, "{0}/{1}")
            .String(35, "pay")
            .String(36, "ok")
            .String(37, "x{0}")
            .String(38, "reward");
    }

    void TearDown() override {
        AdManager::Instance().Player = nullptr;
        AdManager::Instance().ClearRequests();
        PanelFixture::TearDown();
        AudioManager::Reset();
    }

    // A run at `task` with one mark on the bottom-left cell.
    static SpinScenario::Setup OneMark(int task, int remove = 0, int reroll = 0,
                                       std::vector<int> items = {}) {
        SpinScenario::Setup setup;
        setup.task = task;
        setup.marks = {{0, 0, 1001}};
        setup.items = std::move(items);
        setup.remove = remove;
        setup.reroll = reroll;
        return setup;
    }

    // After Begin: a fresh audio manager on the fixture's recorded backend.
    void InitAudio() {
        AudioManager::Reset();
        AudioManager::Instance().Initialize();
    }

    // Mounts a popup's layout on the screen and builds the panel on it.
    template <class Panel>
    std::unique_ptr<Panel> Build(const std::string& layout) {
        UiNode& root = Screen().AddChild(LoadLayout(LayoutPath(layout)));
        return std::make_unique<Panel>(root);
    }

    // Presses a button under the screen as a player would; false when it cannot be pressed.
    bool Press(std::string_view path) {
        UiNode* node = Screen().Find(path);
        if (!node) {
            ADD_FAILURE() << "no node " << path;
            return false;
        }
        return PressNode(*node);
    }
    // Taps the middle of a node as a player's finger would: a press and a release in one frame.
    void Tap(std::string_view path) {
        UiNode* node = Screen().Find(path);
        ASSERT_NE(node, nullptr) << "no node " << path;
        Tap(*node);
    }
    void Tap(UiNode& node) {
        auto r = node.WorldRect();
        const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        auto& input = Input::Instance();
        input.Queue({Input::EventKind::PointerDown, centre, {}});
        input.Queue({Input::EventKind::PointerUp, centre, {}});
        input.ProcessFrame(&Screen());
        Frames();
    }
    // The horizontal middle of a node on the screen.
    float CentreX(std::string_view path) {
        UiNode* node = Screen().Find(path);
        if (!node) {
            ADD_FAILURE() << "no node " << path;
            return 0;
        }
        auto r = node->WorldRect();
        return r.x + r.w / 2;
    }
    bool Visible(std::string_view path) {
        UiNode* node = Screen().Find(path);
        return node && node->ActiveInHierarchy();
    }
    std::string Text(std::string_view path) {
        UiNode* node = Screen().Find(path);
        if (!node || !node->Text) {
            ADD_FAILURE() << "no label " << path;
            return {};
        }
        return node->Text->text;
    }
    std::string Markup(std::string_view path) {
        UiNode* node = Screen().Find(path);
        if (!node || !node->Rich) {
            ADD_FAILURE() << "no rich label " << path;
            return {};
        }
        return node->Rich->markup;
    }

    RoutineHandle Start(Routine routine) {
        return Scheduler::Instance().Start(std::move(routine), "test");
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) Scheduler::Instance().Advance(Frame);
    }

    // The videos wait for the test's answer.
    std::function<void(bool)> pendingVideo;
    void HoldVideos() {
        AdManager::Instance().Player = [this](const std::string&, std::function<void(bool)> f) {
            pendingVideo = std::move(f);
        };
    }
    void AnswerVideo(bool ok) {
        ASSERT_TRUE(pendingVideo) << "no video was asked for";
        auto f = std::move(pendingVideo);
        pendingVideo = nullptr;
        f(ok);
    }
};

}  // namespace com::ostrune::fennicrest::testing
