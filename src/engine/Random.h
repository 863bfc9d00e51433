#pragma once
#include <cmath>
#include <cstdint>
#include <random>

namespace com::ostrune::fennicrest {

// The engine's one uniform generator. Every draw of the game goes through it,
// so seeding it replays a run.
class EngineRandom {
  public:
    static EngineRandom& Instance();

    void Seed(uint64_t seed) { _engine.seed(seed); }
    // The generator's whole state: whoever draws on the side (a look-ahead) puts it back.
    const std::mt19937_64& State() const { return _engine; }
    void SetState(const std::mt19937_64& state) { _engine = state; }
    // Integer draw in [a, b): b is excluded; returns a when the range is empty.
    int Range(int a, int b);
    // Real draw in [a, b]: both ends included.
    double RangeReal(double a, double b);

  private:
    std::mt19937_64 _engine{0x5eed};
};

}  // namespace com::ostrune::fennicrest
