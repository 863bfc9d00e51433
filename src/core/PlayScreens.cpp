#include "core/PlayScreens.h"

#include "core/HeadlessScreens.h"

namespace com::ostrune::fennicrest {

PlayScreens& PlayScreens::Current() {
    // Until the game installs its panels, the rules core talks to screens that answer at once.
    static HeadlessScreens fallback;
    static PlayScreens screens = [] {
        PlayScreens s;
        s.Slot = &fallback;
        s.Coin = &fallback;
        s.Task = &fallback;
        s.Win = &fallback;
        s.Choose = &fallback;
        s.Tutorial = &fallback;
        s.Analytics = &fallback;
        s.Scenes = &fallback;
        return s;
    }();
    return screens;
}

}  // namespace com::ostrune::fennicrest
