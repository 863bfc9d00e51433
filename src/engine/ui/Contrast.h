#pragma once
#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

// WCAG contrast of two opaque colours, from 1 (the same) to 21 (black on white); alpha is
// ignored. Text must read at 4.5 or better against what it sits on.
double ContrastRatio(Color a, Color b);
inline constexpr double ReadableContrast = 4.5;

}  // namespace com::ostrune::fennicrest
