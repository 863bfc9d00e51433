/*
 * Folds the coin wishes into one record per target, with flat amounts summed and factors
 * multiplied apart. Money then totals the records. Each wish counted becomes Confirmed, so a
 * second run over the same wishes skips them and ends at 0.
 */
#include "core/ValueCalculator.h"

#include "core/WishList.h"

namespace com::ostrune::fennicrest {

ValueCalculator& ValueCalculator::Instance() {
    static ValueCalculator instance;
    return instance;
}

const ValueCalculator::Coin* ValueCalculator::Find(int target) const {
    for (const auto& c : Coins)
        if (c.target == target) return &c;
    return nullptr;
}

ValueCalculator::Coin& ValueCalculator::Record(int target) {
    for (auto& c : Coins)
        if (c.target == target) return c;
    Coins.push_back(Coin{target, 0, 1.0, 0.0, {}});
    return Coins.back();
}

void ValueCalculator::ExecuteCoinWish() {
    Coins.clear();
    Money = 0;
    WishList::Instance().ForeachModify([this](Wish& w) {
        if (!w.IsCoinWish() || w.state == WishState::Confirmed || w.Stopped()) return false;
        Coin& c = Record(w.target);
        if (w.type == WishType::CoinMult) {
            c.mult *= w.coinMult;
            c.parts.push_back(Part{w.source, true, 0, w.coinMult});
        } else {
            c.add += w.coinAdd;
            c.parts.push_back(Part{w.source, false, w.coinAdd, 1.0});
        }
        w.state = WishState::Confirmed;
        return true;
    });
    for (auto& c : Coins) {
        // Adds of 2 and 3 with a factor of 2 give 2 * (2 + 3) = 10, whichever wish came first; a
        // target with factors alone earns 0.
        c.coins = c.mult * c.add;
        Money += c.coins;
    }
}

}  // namespace com::ostrune::fennicrest
