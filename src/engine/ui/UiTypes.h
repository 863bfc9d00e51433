#pragma once
#include "core/CellView.h"

namespace com::ostrune::fennicrest {

// Logical screen: portrait 720 x 1280, origin bottom-left, y up.
inline constexpr float LogicalWidth = 720;
inline constexpr float LogicalHeight = 1280;

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

}  // namespace com::ostrune::fennicrest
