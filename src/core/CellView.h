#pragma once
#include <string>

namespace com::ostrune::fennicrest {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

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
