// The update side of a frame while a finger drags: the level pages of a menu, and a long list of
// rows with labels (the draw side shows in the game's --stats).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"

using namespace com::ostrune::fennicrest;

namespace {

// Builds five nodes per item (the item, three labels, a button): 60 for the twelve pages, 600 for
// the 120 rows.
class ScrollScene : public Scene {
  public:
    explicit ScrollScene(bool paged) : _paged(paged) {}
    std::string Name() const override { return "scroll"; }
    void OnEnter() override {
        UiNode& view = Root().AddChild("view");
        view.Size = _paged ? Vec2{600, 900} : Vec2{600, 1000};
        view.Scroll.emplace().Attach(&view);
        view.Scroll->axis = _paged ? UiScroll::Axis::Horizontal : UiScroll::Axis::Vertical;
        view.Scroll->paged = _paged;
        view.Scroll->scrollBar = !_paged;
        UiNode& content = view.AddChild("content");
        // The content hangs from its top centre, so the items below take negative y.
        content.AnchorMin = content.AnchorMax = content.Pivot = {0.5f, 1};
        const int count = _paged ? 12 : 120;
        for (int i = 0; i < count; ++i) {
            UiNode& item = content.AddChild("item");
            item.Size = _paged ? Vec2{600, 900} : Vec2{600, 110};
            // Rows step by their own height of 110 and leave no gaps: row 0 sits at -55, row 1 at
            // -165.
            item.Position = {0, _paged ? -450.0f : -55.0f - 110.0f * i};
            item.Image.emplace();
            for (const char* part : {"name", "count", "desc"}) {
                UiNode& label = item.AddChild(part);
                label.Size = {400, 40};
                label.Text = UiText{"符号 " + std::to_string(i), 28};
            }
            UiNode& bt = item.AddChild("bt");
            bt.Size = {200, 80};
            bt.Button.emplace();
        }
    }

  private:
    bool _paged;
};

// One frame per iteration, the pointer sweeping back and forth while held.
void DragFrames(benchmark::State& state, bool paged) {
    // The factory takes the flag by value because it runs later, when the scene is started by
    // name.
    SceneManager::Instance().Register("scroll",
                                      [paged] { return std::make_unique<ScrollScene>(paged); });
    HeadlessApp app;
    app.Start("scroll");
    auto& input = Input::Instance();
    // The press gets a frame of its own before the loop, so every timed frame is a move of a
    // pointer already held.
    input.Queue({Input::EventKind::PointerDown, {360, 640}});
    FrameLoop::RunFrame(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        // Goes from -360 at frame 0 to 348 at frame 59 in steps of 12, then jumps back to -360.
        // Only the coordinate along the scroll axis changes.
        const float sweep = static_cast<float>((frame++ % 60) - 30) * 12;
        input.Queue({Input::EventKind::PointerMove,
                     paged ? Vec2{360 + sweep, 640} : Vec2{360, 640 + sweep}});
        FrameLoop::RunFrame(1.0 / 60);
        FrameLoop::EndFrame();
    }
    // The input is shared by the process, so the pointer is released, and a frame run to handle
    // it, before the next benchmark presses again.
    input.Queue({Input::EventKind::PointerUp, {360, 640}});
    FrameLoop::RunFrame(1.0 / 60);
    SceneManager::Instance().Reset();
}

void BM_DragLevelPages(benchmark::State& state) {
    DragFrames(state, true);
}
BENCHMARK(BM_DragLevelPages);

void BM_DragLongList(benchmark::State& state) {
    DragFrames(state, false);
}
BENCHMARK(BM_DragLongList);

}  // namespace
