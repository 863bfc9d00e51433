#pragma once
#include <string>

#include "core/HeadlessScreens.h"

namespace com::ostrune::fennicrest {

// Plays the popups by themselves (--autoplay) through their real buttons, as a player would:
// once a popup has been on screen for `pause` scaled seconds, one press per frame. The
// tutorial's pages are followed (the egg picked when it asks for it). Offers are
// answered by the policy, task popups closed, a revival taken when offered; a won level ends
// the run unless `endless`.
class Autoplay {
  public:
    struct Options {
        ChoosePolicy policy = ChoosePolicy::First;
        double pause = 0.3;
        bool endless = false;
    };

    // Called every frame; true while one of the popups is open.
    static bool UpdatePopups(double dt, const Options& options);
    static bool UpdatePopups(double dt, ChoosePolicy policy, double pause) {
        return UpdatePopups(dt, Options{policy, pause, false});
    }
    // The press each open popup would get now; false when none is open.
    static bool PressPopup(const Options& options);

    // The menu part: new game, then the level's card, then its start button; once the run has
    // been started the plan remembers it, so the menu coming back means the run is over.
    struct MenuPlan {
        int level = 1;
        double pause = 0.3;
        bool runStarted = false;
        // Why the run could not be started (the level is missing or locked); empty otherwise.
        std::string failure;
        double waited = 0;
    };
    // Called every frame in the menu; one press per `pause` scaled seconds.
    static void UpdateMenu(double dt, MenuPlan& plan);

  private:
    static inline double _waited = 0;
};

}  // namespace com::ostrune::fennicrest
