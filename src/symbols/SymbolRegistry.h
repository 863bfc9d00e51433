#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "symbols/SymbolClasses.h"

namespace com::ostrune::fennicrest {

#define FENNICREST_COUNT_CLASS(cls, key) +1
inline constexpr std::size_t kCatalogueSize =
    0 FENNICREST_SYMBOL_CLASSES(FENNICREST_COUNT_CLASS, FENNICREST_COUNT_CLASS);
#undef FENNICREST_COUNT_CLASS

// Every class key of the catalogue, in registration order.
const std::array<std::string_view, kCatalogueSize>& CatalogueKeys();

}  // namespace com::ostrune::fennicrest
