#pragma once

namespace com::ostrune::fennicrest {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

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
