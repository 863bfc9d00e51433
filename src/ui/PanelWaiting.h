#pragma once
#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// Covers the screen with a spinning sign while something loads.
class PanelWaiting {
  public:
    // Degrees per second of game time, clockwise.
    static constexpr float TurnSpeed = 360;

    static inline PanelWaiting* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelWaiting(UiNode& root);
    ~PanelWaiting();
    PanelWaiting(const PanelWaiting&) = delete;
    PanelWaiting& operator=(const PanelWaiting&) = delete;

    // Reachable from everywhere; nothing happens while no scene has the cover.
    static void Show();
    static void Hide();

    void SetShowing(bool on);
    bool Showing() const { return _showing; }
    // One frame of the sign's turn by `dt` seconds of game time.
    void Update(double dt);

    UiNode& Root() const { return *_root; }
    UiNode& Content() const { return *_content; }
    UiNode& Sign() const { return *_sign; }

  private:
    Routine ProcessUpdate();

    UiNode* _root;
    UiNode* _content;
    UiNode* _sign;
    bool _showing = false;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
