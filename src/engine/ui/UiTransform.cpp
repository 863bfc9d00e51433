/*
 * Works out where a node lies in its parent: BoundsIn gives its own rect around the pivot,
 * ToParent the map from that rect's coordinates to the parent's, and Inverse undoes such a map.
 */
#include "engine/ui/UiTransform.h"

#include <cmath>
#include <numbers>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    // A map flattened by zero scale has no inverse; the result sends every point to the origin.
    if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

LocalRect BoundsIn(const UiNode& node, const LocalRect& parentBounds) {
    // Anchors 0 and 1 in a parent 720 wide with Size.x -40 give 680; equal anchors leave just
    // Size.
    const float w = (node.AnchorMax.x - node.AnchorMin.x) * parentBounds.w + node.Size.x;
    const float h = (node.AnchorMax.y - node.AnchorMin.y) * parentBounds.h + node.Size.y;
    return {-w * node.Pivot.x, -h * node.Pivot.y, w, h};
}

Affine ToParent(const UiNode& node, const LocalRect& parentBounds, bool withAnimator) {
    // The anchor reference point: the pivot's place within the anchor span.
    const float refX =
        parentBounds.x +
        parentBounds.w * (node.AnchorMin.x + (node.AnchorMax.x - node.AnchorMin.x) * node.Pivot.x);
    const float refY =
        parentBounds.y +
        parentBounds.h * (node.AnchorMin.y + (node.AnchorMax.y - node.AnchorMin.y) * node.Pivot.y);
    float px = refX + node.Position.x, py = refY + node.Position.y;
    float sx = node.Scale.x, sy = node.Scale.y;
    float degrees = node.Rotation;
    if (withAnimator && node.Animator) {
        px += node.Animator->offset.x;
        py += node.Animator->offset.y;
        sx *= node.Animator->scale;
        sy *= node.Animator->scale;
        degrees += node.Animator->rotation;
    }
    if (degrees == 0) return {sx, 0, 0, sy, px, py};
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // Scale applies before rotation: at 90 degrees and scale (2, 1), local (1, 0) turns into (0,
    // 2), then shifts.
    return {cs * sx, sn * sx, -sn * sy, cs * sy, px, py};
}

}  // namespace com::ostrune::fennicrest
