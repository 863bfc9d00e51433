/*
 * Carries out the roller's mark wish as a spawn, passing all three arguments on unchanged.
 */
#include "symbols/S1008.h"

namespace com::ostrune::fennicrest {

void S1008::MakeMarkWish(int target, const std::vector<int>& deck,
                         const std::optional<std::vector<double>>& weights) {
    MakeSpawnWish(target, deck, weights);
}

}  // namespace com::ostrune::fennicrest
