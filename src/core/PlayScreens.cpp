#include "core/PlayScreens.h"

#include "core/HeadlessScreens.h"

namespace com::ostrune::fennicrest {

namespace {
PlayScreens Defaults() {
    // Until the game installs its panels, the rules core talks to screens that answer at once.
    static HeadlessScreens* fallback = new HeadlessScreens();  // never destroyed
    return fallback->Screens();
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
