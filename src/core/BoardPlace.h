#pragma once
#include <cstdint>

namespace com::ostrune::fennicrest {

// Counts every change of where symbols stand (a cell, in play or not, the board's list): the
// board keeps what stands where between changes and looks again once this has moved on.
inline thread_local uint64_t BoardEpoch = 0;

// A field of a symbol's place that counts its changes. Reads as the plain value.
template <class T>
class BoardPlace {
  public:
    constexpr BoardPlace(T v = T{}) : _v(v) {}
    BoardPlace(const BoardPlace& o) : _v(o._v) {}
    BoardPlace& operator=(const BoardPlace& o) { return *this = o._v; }
    BoardPlace& operator=(T v) {
        if (v != _v) {
            _v = v;
            ++BoardEpoch;
        }
        return *this;
    }
    constexpr operator T() const { return _v; }
    // The stored value itself, for the saved fields (a load moves the whole board anyway).
    T& Raw() { return _v; }

  private:
    T _v;
};

}  // namespace com::ostrune::fennicrest
