#pragma once
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class UiNode;

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) = this(other(p)).
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const;
};

// The logical screen as the parent rect of a node without parent.
inline constexpr LocalRect ScreenRect{0, 0, LogicalWidth, LogicalHeight};

// The node's own rect (origin at its pivot) inside a parent whose own rect is `parentBounds`.
LocalRect BoundsIn(const UiNode& node, const LocalRect& parentBounds);
// Maps the node's local coordinates into its parent's. With the animator, its offset, scale and
// rotation are added (drawing only).
Affine ToParent(const UiNode& node, const LocalRect& parentBounds, bool withAnimator = false);

}  // namespace com::ostrune::fennicrest
