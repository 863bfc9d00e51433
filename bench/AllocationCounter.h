#pragma once
#include <cstdint>

namespace com::ostrune::fennicrest::bench {

// Calls of the global operator new since start-up; the bench binary replaces it to count.
std::uint64_t Allocations();

// Counts the allocations of the measured calls only: Start before one, Stop after it.
class AllocationMeter {
  public:
    void Start() { _from = Allocations(); }
    void Stop() {
        _total += Allocations() - _from;
        ++_samples;
    }
    double PerSample() const { return _samples ? static_cast<double>(_total) / _samples : 0; }

  private:
    std::uint64_t _from = 0, _total = 0, _samples = 0;
};

}  // namespace com::ostrune::fennicrest::bench
