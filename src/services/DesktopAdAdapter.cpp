/*
 * Answers each request with false before the call returns, and skips an empty callback.
 */
#include "services/DesktopAdAdapter.h"

namespace com::ostrune::fennicrest {

void DesktopAdAdapter::LoadRewardVideo(std::function<void(bool)> onLoaded) {
    if (onLoaded) onLoaded(false);
}

void DesktopAdAdapter::ShowRewardVideo(std::function<void(bool)> onClosed) {
    if (onClosed) onClosed(false);
}

}  // namespace com::ostrune::fennicrest
