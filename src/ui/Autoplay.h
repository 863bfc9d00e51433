#pragma once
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

  private:
    static inline double _waited = 0;
};

}  // namespace com::ostrune::fennicrest
