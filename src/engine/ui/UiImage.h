#pragma once
#include <string>

#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class UiNode;

// A picture from the sprite sheets; without a sprite it draws a plain rectangle of its colour.
struct UiImage {
    std::string sprite;
    Color color{1, 1, 1, 1};
    bool preserveAspect = true;
    // Nine-slice when the sprite has borders: the corners keep their size and the edges and
    // middle stretch (preserveAspect is then ignored).
    bool sliced = true;
    // Blocks presses from reaching what lies beneath (a popup's backdrop).
    bool raycastTarget = true;

    // The owner takes the sprite's pixel size; a sprite the sheets lack leaves it unchanged.
    void SetNativeSize(UiNode& owner);
};

}  // namespace com::ostrune::fennicrest
