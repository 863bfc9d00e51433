#include "symbols/S2061.h"

#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

void S2061::OnUse() {
    auto& slot = GameSlot::Instance();
    // The clones join the same list; walk a copy so that only the original marks are cloned.
    const SymbolList marks = slot.SymbolsSnapshot();
    for (const auto& s : marks)
        if (s->IsMark()) slot.CloneMark(*s);
}

}  // namespace com::ostrune::fennicrest
