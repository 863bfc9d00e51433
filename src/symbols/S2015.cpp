#include "symbols/S2015.h"

#include <spdlog/spdlog.h>
#include <cmath>

#include "core/Dealer.h"

namespace com::ostrune::fennicrest {

void S2015::OnSpin() {
    const C* c = cc<C>();
    const float n = static_cast<float>(GetSlotMarkInDeck(c->deck).size());
    auto& weights = Dealer::Instance().Cfg.turnWeights.at(0);
    // A short list is a data fault; scale what it covers rather than read past its end.
    if (c->rare.size() < weights.size())
        spdlog::warn("S2015: symbol {} has {} rarity factors, {} expected", DataID, c->rare.size(),
                     weights.size());
    for (size_t i = 0; i < weights.size() && i < c->rare.size(); ++i) {
        float factor = std::pow(static_cast<float>(c->rare[i]), n);
        weights[i].scale = static_cast<float>(weights[i].scale) * factor;
    }
}

}  // namespace com::ostrune::fennicrest
