#include "core/GameDeck.h"

namespace com::ostrune::fennicrest {
void RegisterSymbolClasses(GameDeck& deck) {}
}  // namespace com::ostrune::fennicrest
