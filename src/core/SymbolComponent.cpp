/*
 * Works out spawn chances, neighbours and effect counts from what symbols set on these components
 * during a turn; the parts of a spawn chance are gathered separately and combined only when it is
 * read.
 */
#include "core/SymbolComponent.h"

#include "core/GameSlot.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

void SpawnRandomCmp::OnTurnBegin() {
    percentSet = 0;
    percentAdd = 0;
    percentScale = 1.0;
    SpawnWeight.reset();
}

void SpawnRandomCmp::SetSpawnPercent(int per, bool max) {
    if (!max || per > percentSet) percentSet = per;
}

int SpawnRandomCmp::SpawnPercent() const {
    // Set 10, add 5 and scale 1.5 give 22.5, which the cast cuts to 22.
    return static_cast<int>(percentScale * (static_cast<double>(percentSet) + percentAdd));
}

void SpawnRandomCmp::ScaleSpawnWeight(const std::vector<double>& scale) {
    if (!SpawnWeight) SpawnWeight = std::vector<double>{1.0, 1.0, 1.0, 1.0};
    auto& w = *SpawnWeight;
    // A shorter scale leaves the remaining weights as they were; entries beyond the weights are
    // ignored.
    for (size_t i = 0; i < w.size() && i < scale.size(); ++i) w[i] *= scale[i];
}

SymbolRefs NeighborFinderCmp::GetNeighbors() const {
    auto& slot = GameSlot::Instance();
    if (!FindAll) return slot.GetNearSlots(SymbolObject->x, SymbolObject->y);
    SymbolRefs all = slot.MarksInSlot();
    all.Filter([this](const Symbol& s) { return &s != SymbolObject; });
    return all;
}

void EffectiveTimesCmp::SetTimes(int tm, bool max) {
    if (!max || tm > _times) _times = tm;
}

}  // namespace com::ostrune::fennicrest
