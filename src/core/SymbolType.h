#pragma once
#include <cstdint>

namespace com::ostrune::fennicrest {

enum class SymbolType : int32_t { Mark = 1, Item = 2, Essence = 3 };

// How a wish is animated on the board.
enum class SlotAnimType : int32_t { None = 0, Circle = 1, Updown = 2, Shake = 3 };

}  // namespace com::ostrune::fennicrest
