#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// A symbol's spawn roll, taken once per spin however many gathering passes there are.
class OneRollPerSpin {
  public:
    void Reset() { _done = false; }
    // True on the first pass of the spin when the chance hits; later passes draw nothing.
    bool Roll(int percent) {
        const bool first = !_done;
        _done = true;
        return first && Symbol::Bingo(percent);
    }

  private:
    bool _done = false;
};

}  // namespace com::ostrune::fennicrest
