#pragma once
#include "engine/ui/TextLayout.h"

namespace com::ostrune::fennicrest {

// Where the renderer puts a run's rendered piece (`pieceW` by `pieceH` output pixels, drawn
// at `pixelScale` pixels per unit): scaled to the width the layout gave the run. A piece is
// rendered at the rounded on-screen font size and its glyphs step by whole pixels, so it comes
// out a few percent wider or narrower than the advances the next run was placed by: wider, it
// ran into the coloured number that followed it.
inline LocalRect PlaceRun(const TextLayout::Run& run, float pieceW, float pieceH,
                          float pixelScale) {
    const float drawnW = pieceW / pixelScale, drawnH = pieceH / pixelScale;
    const float fit = drawnW > 0 && run.width > 0 ? run.width / drawnW : 1.0f;
    const float w = drawnW * fit, h = drawnH * fit;
    const float top = run.top - (run.lineHeight - h) / 2;
    return {run.x, top - h, w, h};
}

}  // namespace com::ostrune::fennicrest
