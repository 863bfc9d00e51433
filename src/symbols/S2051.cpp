#include "symbols/S2051.h"

#include <spdlog/spdlog.h>

#include "core/Dealer.h"

namespace com::ostrune::fennicrest {

void S2051::OnSpin() {
    const auto& rare = cc<C>()->rare;
    auto& weights = Dealer::Instance().Cfg.turnWeights.at(0);
    // A short list is a data fault; scale what it covers rather than read past its end.
    if (rare.size() < weights.size())
        spdlog::warn("S2051: symbol {} has {} rarity factors, {} expected", DataID, rare.size(),
                     weights.size());
    for (size_t i = 0; i < weights.size() && i < rare.size(); ++i)
        weights[i].scale *= static_cast<float>(rare[i]);
}

}  // namespace com::ostrune::fennicrest
