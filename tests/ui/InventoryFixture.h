#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PlayScreens.h"
#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/ui/TextMeasurer.h"
#include "ui/PanelDetail.h"
#include "ui/PanelMessage.h"
#include "ui/PopupFixture.h"

namespace com::ostrune::fennicrest::testing {

// The analytics events of the player's actions, as sent.
struct RecordedAnalytics : IAnalytics {
    std::vector<std::string> removed, used;
    void OnUseRemove(const std::string& name) override { removed.push_back(name); }
    void OnUseItem(const std::string& name) override { used.push_back(name); }
};

// The play panels with the message overlay and the detail popup over them; the symbols
// name each other in their descriptions, and the pointer is driven by the test.
class InventoryFixture : public PopupFixture {
  protected:
    static constexpr const char* Close = "PanelDetail/frame/close";
    static constexpr const char* Action = "PanelDetail/frame/action";
    static constexpr const char* None = "PanelDetail/frame/none";
    static constexpr const char* Count = "PanelDetail/frame/info/owned/count";
    static constexpr const char* Title = "PanelDetail/frame/title";

    InventoryFixture() {
        tables.String(10, "remove {0}")
            .String(11, "use")
            .String(23, "not owned {0}")
            .String(24, "no action {0}")
            .String(25, "remove?")
            .String(26, "no token")
            .String(27, "use?")
            .String(39, "cannot remove")
            .String(40, "total {0}")
            .String(60, "在场")
            .String(61, "被吃掉")
            .String(62, "被移除")
            .String(63, "标记")
            .String(64, "道具")
            .String(65, "精华")
            .String(202, "gone {0}")
            .String(204, "collected {0}/{1}")
            .Symbol(1001, "s1001", 1, nullptr, 1, 1, 20,
                    Json{{"name", "铜币"}, {"desc", "和<symbol=1002>作伴"}})
            .Symbol(1002, "s1001", 2, nullptr, 1, 2, 20, Json{{"name", "鸡蛋"}})
            .Symbol(1003, "s1001", -2, nullptr, 1, 2, 20,
                    Json{{"name", "狐狸"}, {"desc", "吃掉<symbol=1001>，路过<symbol=1003>"}})
            .Symbol(2201, "s1", 0, nullptr, 2, 1, 20, Json{{"name", "药水"}, {"usable", 1}})
            .Symbol(2202, "s2012", 2, Json{{"deck", 70}}, 2, 1, 20,
                    Json{{"name", "灯笼"}, {"toggle", 1}})
            .Deck(70, {1001});
    }

    // The panels under the detail, built first so the detail opens over them.
    virtual void BuildLists() {}
    // A run with these marks and items, the panels under test, the detail and the overlay.
    void Open(SpinScenario::Setup setup) {
        Begin(setup, false);
        InitAudio();
        BuildLists();
        detail = Build<PanelDetail>("PanelDetail");
        message = Build<PanelMessage>("PanelMessage");
        PlayScreens::Current().Analytics = &analytics;
        ITextMeasurer::SetCurrent(&measurer);
        Input::Instance().Reset();
    }
    void TearDown() override {
        PlayScreens::Current().Analytics = nullptr;
        ITextMeasurer::SetCurrent(nullptr);
        Input::Instance().Reset();
        detail.reset();
        message.reset();
        PopupFixture::TearDown();
    }

    // The question's answer and the tip on show.
    void Answer(bool yes) {
        ASSERT_TRUE(Visible("PanelMessage/box")) << "no question was asked";
        ASSERT_TRUE(PressNode(yes ? message->YesButton() : message->NoButton()));
    }
    std::string Question() {
        return Visible("PanelMessage/box") ? message->BoxLabel().Text->text : std::string();
    }
    std::string Tip() {
        return Visible("PanelMessage/tip") ? message->TipLabel().Text->text : std::string();
    }

    // One frame as the game runs it: the pointer events, the routines, then the layout the
    // renderer would make.
    void Frame(const std::vector<Input::Event>& events = {}) {
        for (const auto& e : events) Input::Instance().Queue(e);
        Input::Instance().ProcessFrame(&Screen());
        Frames();
        FrameLoop::LayoutLabels(Screen(), measurer);
    }
    // A press at `from` released at `to`, a frame each.
    void Drag(Vec2 from, Vec2 to) {
        Frame({{Input::EventKind::PointerDown, from}});
        Frame({{Input::EventKind::PointerMove, to}, {Input::EventKind::PointerUp, to}});
    }
    void TapAt(Vec2 p) { Drag(p, p); }

    // World centre of the description's inline sprite of that name.
    Vec2 DescriptionSprite(const std::string& name) {
        FrameLoop::LayoutLabels(Screen(), measurer);
        UiNode& desc = detail->Description();
        const TextLayout* layout = desc.Rich->LastLayout();
        if (!layout) {
            ADD_FAILURE() << "the description was never laid out";
            return {};
        }
        for (int i = 0; i < desc.Rich->ElementCount(); ++i)
            if (desc.Rich->SpriteAt(i) == name) {
                const auto& b = layout->boxes[i];
                return desc.LocalToWorld(Vec2{b.x + b.w / 2, b.y + b.h / 2});
            }
        ADD_FAILURE() << "no sprite " << name << " in " << desc.Rich->markup;
        return {};
    }

    FixedWidthMeasurer measurer;
    RecordedAnalytics analytics;
    std::unique_ptr<PanelMessage> message;
    std::unique_ptr<PanelDetail> detail;
};

}  // namespace com::ostrune::fennicrest::testing
