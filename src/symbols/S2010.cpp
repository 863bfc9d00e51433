#include "symbols/S2010.h"

#include <spdlog/spdlog.h>
#include <cmath>

#include "core/PlayScreens.h"
#include "core/ValueCalculator.h"

namespace com::ostrune::fennicrest {

void S2010::OnSpinEnd() {
    const int perio = cc<C>()->perio;
    if (perio <= 0) {
        spdlog::warn("S2010: symbol {} has period {}; a period must be positive", DataID, perio);
        return;
    }
    // Truncated in floating point: a huge spin must not overflow an int on the way.
    double money = std::trunc(ValueCalculator::Instance().Money);
    if (money > 0 && std::fmod(money, perio) == 0)
        PlayScreens::Current().Coin->CollectFromItem(InstID, Product());
}

}  // namespace com::ostrune::fennicrest
