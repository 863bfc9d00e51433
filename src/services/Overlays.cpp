/*
 * Each call looks up its handler in the one shared instance at that moment, so handlers can be
 * plugged in or replaced between calls and an empty one is never invoked.
 */
#include "services/Overlays.h"

#include <spdlog/spdlog.h>

namespace com::ostrune::fennicrest {

Overlays& Overlays::Current() {
    static Overlays overlays;
    return overlays;
}

void Overlays::ShowTip(const std::string& text, double seconds) {
    if (auto& tip = Current().Tip) {
        tip(text, seconds);
        return;
    }
    spdlog::info("Tip: {}", text);
}

void Overlays::ShowWaiting() {
    if (auto& wait = Current().Wait) wait();
}

void Overlays::HideWaiting() {
    if (auto& endWait = Current().EndWait) endWait();
}

}  // namespace com::ostrune::fennicrest
