/*
 * Sizes a node to its sprite's pixels, provided both sides are above zero.
 */
#include "engine/ui/UiImage.h"

#include "engine/Sprites.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

void UiImage::SetNativeSize(UiNode& owner) {
    const Vec2 size = SpriteSheet::Instance().PixelSize(sprite);
    if (size.x > 0 && size.y > 0) owner.Size = size;
}

}  // namespace com::ostrune::fennicrest
