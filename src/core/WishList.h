#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Wish.h"

namespace com::ostrune::fennicrest {

// Every wish raised during a spin, in the order raised.
// A spin raises dozens of wishes and looks each key up before raising it, so the wishes of
// earlier spins are kept for reuse and the first wish of each key is found through a hash index.
class WishList {
  public:
    static WishList& Instance() { return _instance; }

    bool IsDirty = false;

    void Init();
    void Clear();
    Wish* Add(std::unique_ptr<Wish> w);
    // A new pending wish of that key, built in a wish kept from an earlier spin when there is one.
    Wish* Emplace(WishType tp, int source, int target);
    // The first wish with that type, source and target, whatever its state; null if none.
    Wish* Find(WishType tp, int source, int target) const;
    // Finds the first wish with that type, source and target, whatever its state, and runs
    // the modifier on it. Answers whether a wish was found.
    bool TryModify(WishType tp, int source, int target, const WishModifer& modifier);
    bool Exists(WishType tp, int source, int target) const;
    // Runs the modifier on every wish in order; one that answers true marks the list dirty.
    // Index loop: a modifier must not add wishes, but a stale iterator would be undefined.
    template <class Fn>
    void ForeachModify(Fn&& modifier) {
        for (size_t i = 0; i < _wishes.size(); ++i)
            if (modifier(*_wishes[i])) IsDirty = true;
    }

    const std::vector<std::unique_ptr<Wish>>& Wishes() const { return _wishes; }

  private:
    static uint32_t Hash(WishType tp, int source, int target);
    // Enters the wish at that position unless an earlier wish holds its key.
    void Index(uint32_t position);
    void Rehash(size_t slots);

    static WishList _instance;
    std::vector<std::unique_ptr<Wish>> _wishes;
    std::vector<std::unique_ptr<Wish>> _spare;
    // Open addressing: a slot holds the position of a wish plus one, 0 when free.
    std::vector<uint32_t> _slots;
};

}  // namespace com::ostrune::fennicrest
