/*
 * Turns each colour's sRGB channels into linear light, weighs them into a luminance and divides
 * the lighter by the darker, so the order of the arguments does not matter.
 */
#include "engine/ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace com::ostrune::fennicrest {

namespace {

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

}  // namespace

double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace com::ostrune::fennicrest
