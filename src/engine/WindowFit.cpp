/*
 * Shrinks a window that is too large by one scale for both sides, keeping its shape.
 */
#include "engine/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace com::ostrune::fennicrest {

WindowSize FitWindowToArea(WindowSize asked, WindowSize area) {
    if (area.w <= 0 || area.h <= 0 || asked.w <= 0 || asked.h <= 0) return asked;
    if (asked.w <= area.w && asked.h <= area.h) return asked;
    // The tighter side decides: 2000x1000 in 1000x800 gives min(0.5, 0.8), so 1000x500.
    const double scale =
        std::min(static_cast<double>(area.w) / asked.w, static_cast<double>(area.h) / asked.h);
    return {std::max(1, static_cast<int>(std::floor(asked.w * scale))),
            std::max(1, static_cast<int>(std::floor(asked.h * scale)))};
}

}  // namespace com::ostrune::fennicrest
