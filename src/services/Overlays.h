#pragma once
#include <functional>
#include <string>

namespace com::ostrune::fennicrest {

// The screen overlays as the services reach them: the tip and the waiting cover. The screens
// plug their overlay panels in; until they do, a tip is only logged and the cover is not drawn.
struct Overlays {
    std::function<void(const std::string& text, double seconds)> Tip;
    std::function<void()> Wait;
    std::function<void()> EndWait;

    static Overlays& Current();

    static void ShowTip(const std::string& text, double seconds);
    static void ShowWaiting();
    static void HideWaiting();
};

}  // namespace com::ostrune::fennicrest
