#pragma once
#include <string>
#include <string_view>

#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

// Short keyframe animations fired by trigger: "idle", "circle", "updown", "shake".
// The result (offset, scale, rotation) is applied when drawing, never to the layout, so a cell
// keeps its place and its press area while it wiggles. Driven by scaled time.
class UiAnimator {
  public:
    static constexpr double ClipSeconds = 0.6;

    // Starts the named clip from its beginning; "idle" (or an unknown name) returns to rest.
    void SetTrigger(std::string_view name);
    // Moves the clip on by `dt` scaled seconds; called once per frame by the engine.
    void Tick(double dt);
    // The clip playing, "idle" at rest.
    const std::string& Current() const { return _clip; }
    bool Playing() const { return _clip != "idle"; }

    Vec2 offset;
    float scale = 1, rotation = 0;  // rotation in degrees, counter-clockwise

  private:
    void Sample();

    std::string _clip = "idle";
    double _time = 0;
};

}  // namespace com::ostrune::fennicrest
