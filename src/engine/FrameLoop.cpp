/*
 * Drives one frame in a fixed order and holds no state of its own: it asks the singletons for the
 * current scene, then walks that scene's tree. The walks go from parent to child and leave out an
 * inactive node with everything below it.
 */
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
    scenes.Tick(realDelta);
    Scene* scene = scenes.Current();
    Input::Instance().ProcessFrame(scene ? &scene->Root() : nullptr);
    // Read after input, so a time scale that a handler sets counts in this frame already: 0.016 s
    // at a scale of 2 gives 0.032 s.
    const double scaled = realDelta * scheduler.TimeScale();
    // The scene is asked for again after input, and once more after the routines, as either may
    // have changed it.
    if ((scene = scenes.Current())) scene->Update(scaled);
    scheduler.Advance(realDelta);
    if ((scene = scenes.Current())) TickNodes(scene->Root(), scaled, realDelta);
}

void FrameLoop::EndFrame() {
    SceneManager::Instance().EndOfFrame();
}

namespace {

// One walk for everything that moves by itself: animators on scaled time, scroll views on
// real time (they follow the pointer). Rects are carried down rather than asked for.
void TickWalk(UiNode& node, const LocalRect& parentBounds, double scaled, double real,
              bool scrolls) {
    if (!node.Active()) return;
    if (node.Animator) node.Animator->Tick(scaled);
    // Without scroll views no rect is needed, so none is worked out; the one passed on is a mere
    // filler.
    if (!scrolls) {
        for (const auto& child : node.Children())
            TickWalk(*child, parentBounds, scaled, real, false);
        return;
    }
    // Worked out after the node's own animator has run, so the scroll view and the children see
    // this frame's rect.
    const LocalRect bounds = BoundsIn(node, parentBounds);
    if (node.Scroll) {
        node.Scroll->Attach(&node);  // views made in code need no call of their own
        node.Scroll->Tick(real, bounds);
    }
    for (const auto& child : node.Children()) TickWalk(*child, bounds, scaled, real, true);
}

LocalRect ParentBounds(const UiNode& root) {
    return root.Parent() ? root.Parent()->LocalBounds() : ScreenRect;
}

}  // namespace

void FrameLoop::TickAnimators(UiNode& root, double dt) {
    TickWalk(root, ScreenRect, dt, 0, false);
}

void FrameLoop::TickNodes(UiNode& root, double scaledDt, double realDt) {
    TickWalk(root, ParentBounds(root), scaledDt, realDt, true);
}

namespace {

void LayoutWalk(UiNode& node, const LocalRect& parentBounds, const ITextMeasurer& measurer) {
    if (!node.Active()) return;
    const LocalRect bounds = BoundsIn(node, parentBounds);
    // Synced before the layout, which would otherwise measure the label as it stood before.
    if (node.TextInput) SyncInputLabel(node);
    if (node.Text)
        node.Text->Layout(node.TextInput ? InputTextBounds(*node.TextInput, bounds) : bounds,
                          measurer);
    if (node.Rich) node.Rich->Layout(bounds, measurer);
    for (const auto& child : node.Children()) LayoutWalk(*child, bounds, measurer);
}

}  // namespace

void FrameLoop::LayoutLabels(UiNode& root, const ITextMeasurer& measurer) {
    LayoutWalk(root, root.Parent() ? root.Parent()->LocalBounds() : ScreenRect, measurer);
}

}  // namespace com::ostrune::fennicrest
