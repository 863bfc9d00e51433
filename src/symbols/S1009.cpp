/*
 * Carries out the mark wish as a replace wish on `target`, passing deck and weights on unchanged.
 */
#include "symbols/S1009.h"

namespace com::ostrune::fennicrest {

void S1009::MakeMarkWish(int target, const std::vector<int>& deck,
                         const std::optional<std::vector<double>>& weights) {
    MakeReplaceWish(target, deck, weights);
}

}  // namespace com::ostrune::fennicrest
