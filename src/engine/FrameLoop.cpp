#include "engine/FrameLoop.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiTransform.h"

namespace com::ostrune::fennicrest {

void FrameLoop::RunFrame(double realDelta) {
    auto& scenes = SceneManager::Instance();
    auto& scheduler = Scheduler::Instance();
    Scene* scene = scenes.Current();
    Input::Instance().ProcessFrame(scene ? &scene->Root() : nullptr);
    const double scaled = realDelta * scheduler.TimeScale();
    if ((scene = scenes.Current())) scene->Update(scaled);
    scheduler.Advance(realDelta);
    if ((scene = scenes.Current())) TickAnimators(scene->Root(), scaled);
}

void FrameLoop::EndFrame() {
    SceneManager::Instance().EndOfFrame();
}

void FrameLoop::TickAnimators(UiNode& root, double dt) {
    if (!root.Active()) return;
    if (root.Animator) root.Animator->Tick(dt);
    for (const auto& child : root.Children()) TickAnimators(*child, dt);
}

namespace {

void LayoutWalk(UiNode& node, const LocalRect& parentBounds, const ITextMeasurer& measurer) {
    if (!node.Active()) return;
    const LocalRect bounds = BoundsIn(node, parentBounds);
    if (node.TextInput) SyncInputLabel(node);
    if (node.Text) node.Text->Layout(bounds, measurer);
    if (node.Rich) node.Rich->Layout(bounds, measurer);
    for (const auto& child : node.Children()) LayoutWalk(*child, bounds, measurer);
}

}  // namespace

void FrameLoop::LayoutLabels(UiNode& root, const ITextMeasurer& measurer) {
    LayoutWalk(root, root.Parent() ? root.Parent()->LocalBounds() : ScreenRect, measurer);
}

}  // namespace com::ostrune::fennicrest
