#include "core/PlayScreens.h"

#include "core/HeadlessScreens.h"

namespace com::ostrune::fennicrest {

namespace {
PlayScreens Defaults() {
    // Until the game installs its panels, the rules core talks to screens that answer at once.
    static HeadlessScreens* fallback = new HeadlessScreens();  // never destroyed
    PlayScreens s;
    s.Slot = fallback;
    s.Coin = fallback;
    s.Task = fallback;
    s.Win = fallback;
    s.Choose = fallback;
    s.Tutorial = fallback;
    s.Analytics = fallback;
    s.Scenes = fallback;
    return s;
}
}  // namespace

PlayScreens& PlayScreens::Current() {
    static PlayScreens screens = Defaults();
    return screens;
}

void PlayScreens::RestoreDefaults() {
    Current() = Defaults();
}

}  // namespace com::ostrune::fennicrest
