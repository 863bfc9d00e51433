#pragma once

namespace com::ostrune::fennicrest {

class ITextMeasurer;
class UiNode;

// One frame of the game, the same with and without a window: the scene fade, input, the scene's
// Update, the scheduler (real delta; scaled by the time scale inside), the animators and scroll
// views. Drawing comes after RunFrame, then EndFrame switches scenes.
class FrameLoop {
  public:
    static void RunFrame(double realDelta);
    static void EndFrame();
    // Moves the animators of the active nodes under `root` on by `dt` scaled seconds.
    static void TickAnimators(UiNode& root, double dt);
    // The animators (scaled seconds) and the scroll views (real seconds) of the active nodes
    // under `root`, in one walk: what RunFrame does after the routines.
    static void TickNodes(UiNode& root, double scaledDt, double realDt);
    // Lays out the active labels under `root` (the headless stand-in for drawing), so hit
    // tests answer.
    static void LayoutLabels(UiNode& root, const ITextMeasurer& measurer);
};

}  // namespace com::ostrune::fennicrest
