#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Copies the coins of the neighbour that earned most in the last evaluation: that record's
// add and factor become its own. With no such neighbour it earns nothing.
class S1104 : public Symbol {
  public:
    double pMax = 0.0;
    double mult = 0.0;
    int add = 0;

    void OnSpin() override;
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
