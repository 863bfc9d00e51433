#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace com::ostrune::fennicrest {

class BoardList;
class Symbol;

// A mark in play with the cell it stood on when the view last looked.
struct BoardMark {
    Symbol* s = nullptr;
    int x = 0;
    int y = 0;
    int32_t cell = -1;  // y * width + x on a board of at most 64 cells, else -1
};

// What is in play, in list order, kept until the board next changes (BoardEpoch): every board
// query and broadcast of a spin reads it instead of walking all that was ever won. A symbol the
// board took away since its last look leaves a null hole in both lists.
class BoardView {
  public:
    uint64_t epoch = ~uint64_t{0};
    std::vector<Symbol*> inPlay;
    std::vector<BoardMark> marks;  // the marks among them, with their cells
    uint32_t hooks = 0;            // the hooks they answer (or answered: only a hint)
    // Ordinary marks counted by id, in order of first appearance; filled when first asked.
    bool counted = false;
    std::vector<std::pair<int, int>> counts;

    void Rebuild(const BoardList& list, int width, int height);
    // Follow a change the board makes itself, so that a consumption costs no new look.
    void Append(Symbol& s);
    void Forget(const Symbol* s);

    // The cells around (x, y), not (x, y) itself, as bits by cell number; 0 when (x, y) is
    // off the board or the board has too many cells for the bits (then ask each mark).
    uint64_t NearCells(int x, int y) const;
    // True while s is in play here: it is found at the place it was last listed.
    bool Holds(const Symbol& s) const;
    // The most ordinary marks of one kind linked through neighbouring cells, read from the
    // cells' bits; none when some mark in play has no cell of its own (then walk the marks).
    std::optional<size_t> LargestKindGroup() const;

  private:
    bool _listedTwice = false;  // some symbol is listed twice: no place can be trusted
    int _width = 0;
    int _height = 0;
    std::vector<uint64_t> _nearCells;  // NearCells of every cell, for the board's size
};

}  // namespace com::ostrune::fennicrest
