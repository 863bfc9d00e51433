#include "engine/Random.h"

namespace com::ostrune::fennicrest {

// The draws map the generator's 64-bit words themselves rather than through <random>'s
// distributions, whose mapping differs between standard libraries (the browser build's libc++
// gives other numbers than the desktop's libstdc++): the same seed replays the same run in every
// build. The mapping is the one the desktop always had, so stored seeds keep their runs.

EngineRandom& EngineRandom::Instance() {
    static EngineRandom instance;
    return instance;
}

int EngineRandom::Range(int a, int b) {
    if (b <= a) return a;
    // Lemire's nearly divisionless reduction of a 64-bit word to [0, span).
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    unsigned __int128 product = (unsigned __int128)_engine() * span;
    uint64_t low = uint64_t(product);
    if (low < span) {
        const uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            product = (unsigned __int128)_engine() * span;
            low = uint64_t(product);
        }
    }
    return int(int64_t(a) + int64_t(uint64_t(product >> 64)));
}

double EngineRandom::RangeReal(double a, double b) {
    if (b <= a) return a;
    // A word over 2^64 lies in [0, 1); rounding may give 1, which stays just below.
    double unit = double(_engine()) / 18446744073709551616.0;
    if (unit >= 1.0) unit = std::nextafter(1.0, 0.0);
    // Widened by one ulp so that both ends are reachable.
    const double top = std::nextafter(b, b + 1.0);
    return unit * (top - a) + a;
}

}  // namespace com::ostrune::fennicrest
