#pragma once
#include <string>

#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

// What a symbol draws onto its cell: the play screen renders these, tests read them.
struct CellImage {
    std::string sprite;
    Color color;
};

struct CellLabel {
    std::string text;
    Color color;
};

}  // namespace com::ostrune::fennicrest
