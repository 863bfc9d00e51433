#include "core/PlayScreens.h"

#include "core/HeadlessScreens.h"
#include "services/AnalyticsManager.h"

namespace com::ostrune::fennicrest {

namespace {
PlayScreens Defaults() {
    // Until the game installs its panels, the rules core talks to screens that answer at once.
    static HeadlessScreens* fallback = new HeadlessScreens();  // never destroyed
    PlayScreens screens = fallback->Screens();
    // Analytics is process-wide: it outlives every set of screens.
    screens.Analytics = &AnalyticsManager::Instance();
    return screens;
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
