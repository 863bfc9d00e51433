#include "engine/Random.h"

namespace com::ostrune::fennicrest {

EngineRandom& EngineRandom::Instance() {
    static EngineRandom instance;
    return instance;
}

int EngineRandom::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(_engine);
}

double EngineRandom::RangeReal(double a, double b) {
    if (b <= a) return a;
    // uniform_real_distribution excludes b; widen by one ulp so both ends are reachable.
    std::uniform_real_distribution<double> dist(a, std::nextafter(b, b + 1.0));
    return dist(_engine);
}

}  // namespace com::ostrune::fennicrest
