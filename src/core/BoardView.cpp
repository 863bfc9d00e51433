/*
 * Keeps a flat copy of the active symbols and marks of a BoardList. Rebuild takes a full look and
 * records the epoch it saw; Append and Forget then follow single changes through the place each
 * symbol stores in its viewPlace, without touching the epoch. Boards of at most 64 cells also get
 * a 64-bit mask of neighbours for each cell, which LargestKindGroup uses to flood through groups.
 */
#include "core/BoardView.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/BoardList.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

void BoardView::Rebuild(const BoardList& list, int width, int height) {
    // The product is taken in 64 bits, so large sizes cannot overflow. A board that does not fit
    // is treated as 0 by 0 and has no masks.
    const bool fits = width > 0 && height > 0 && int64_t{width} * height <= 64;
    if (!fits) width = height = 0;
    // The masks depend on the size alone and are kept while it stays. On a 5 by 4 board cell (0,
    // 0) gets bits 1, 5 and 6.
    if (width != _width || height != _height) {
        _width = width;
        _height = height;
        _nearCells.assign(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int cy = std::max(y - 1, 0); cy <= std::min(y + 1, height - 1); ++cy)
                    for (int cx = std::max(x - 1, 0); cx <= std::min(x + 1, width - 1); ++cx)
                        if (cx != x || cy != y)
                            _nearCells[y * width + x] |= uint64_t{1} << (cy * width + cx);
    }
    inPlay.clear();
    marks.clear();
    hooks = 0;
    _listedTwice = false;
    counted = false;
    counts.clear();
    for (const auto& held : list)
        if (held->active) Append(*held);
    epoch = BoardEpoch;
}

// A stored place may be left over from an earlier look, so the pointer found there decides.
bool BoardView::Holds(const Symbol& s) const {
    const int32_t at = s.viewPlace.inPlay;
    return at >= 0 && static_cast<size_t>(at) < inPlay.size() && inPlay[at] == &s;
}

void BoardView::Append(Symbol& s) {
    // Asked before the place below is overwritten, or the symbol would always seem to be listed
    // once.
    if (Holds(s)) _listedTwice = true;
    s.viewPlace.inPlay = static_cast<int32_t>(inPlay.size());
    inPlay.push_back(&s);
    hooks |= s.Hooks();
    if (s.IsMark()) {
        s.viewPlace.mark = static_cast<int32_t>(marks.size());
        const bool onBoard = s.x >= 0 && s.y >= 0 && s.x < _width && s.y < _height;
        marks.push_back({&s, s.x, s.y, onBoard ? s.y * _width + s.x : -1});
    }
    counted = false;
    counts.clear();
}

void BoardView::Forget(const Symbol* s) {
    // Left as holes rather than closed up: the next look at the board (every deal) packs them.
    if (_listedTwice) {
        // viewPlace knows just the latest of several listings, so both lists are searched in full.
        for (auto& held : inPlay)
            if (held == s) held = nullptr;
        for (auto& m : marks)
            if (m.s == s) m = {};
    } else if (Holds(*s)) {
        inPlay[s->viewPlace.inPlay] = nullptr;
        const int32_t at = s->viewPlace.mark;
        if (at >= 0 && static_cast<size_t>(at) < marks.size() && marks[at].s == s) marks[at] = {};
    }
    counted = false;
    counts.clear();
}

std::optional<size_t> BoardView::LargestKindGroup() const {
    if (_listedTwice || _nearCells.empty()) return std::nullopt;
    std::array<std::pair<int, uint64_t>, 64> kinds;  // the cells of each id, at most one a cell
    size_t kindCount = 0;
    uint64_t taken = 0;
    for (const BoardMark& m : marks) {
        if (!m.s) continue;
        if (m.cell < 0) return std::nullopt;
        const uint64_t bit = uint64_t{1} << m.cell;
        // Two marks on one cell would share a bit and count as one.
        if (taken & bit) return std::nullopt;
        taken |= bit;
        const int id = m.s->DataID;
        if (id <= 1000) continue;
        size_t k = 0;
        while (k < kindCount && kinds[k].first != id) ++k;
        if (k == kindCount) kinds[kindCount++] = {id, 0};
        kinds[k].second |= bit;
    }
    size_t largest = 0;
    for (size_t k = 0; k < kindCount; ++k) {
        for (uint64_t left = kinds[k].second; left != 0;) {
            // Isolates the lowest set bit: 0110 gives 0010.
            uint64_t group = left & (~left + 1);
            for (uint64_t frontier = group; frontier != 0;) {
                const int cell = std::countr_zero(frontier);
                frontier &= frontier - 1;
                // Takes in cells of this kind that are not yet in the group, so a cell enters the
                // frontier once and the loop ends.
                const uint64_t grown = _nearCells[cell] & left & ~group;
                group |= grown;
                frontier |= grown;
            }
            largest = std::max(largest, static_cast<size_t>(std::popcount(group)));
            left &= ~group;
        }
    }
    return largest;
}

uint64_t BoardView::NearCells(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _nearCells[static_cast<size_t>(y) * _width + x];
}

}  // namespace com::ostrune::fennicrest
