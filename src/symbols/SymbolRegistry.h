#pragma once
#include <array>
#include <string_view>

namespace com::ostrune::fennicrest {

// Every class key of the catalogue, in registration order.
const std::array<std::string_view, 93>& CatalogueKeys();

}  // namespace com::ostrune::fennicrest
