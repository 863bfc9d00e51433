#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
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
    // The first wish with that type, source and target, whatever its state; null if none.
    Wish* Find(WishType tp, int source, int target) const;
    // That first wish, or a new pending one when there is none (then second is true), built in
    // a wish kept from an earlier spin when there is one: the usual raise, looked up once.
    std::pair<Wish*, bool> FindOrEmplace(WishType tp, int source, int target);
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
    static constexpr size_t kNoSlot = ~size_t{0};
    static uint32_t Hash(WishType tp, int source, int target);
    // The first wish of that key, or null and the free slot its probe ended on (kNoSlot when
    // there is no index yet).
    Wish* Probe(WishType tp, int source, int target, size_t& freeSlot) const;
    // A new pending wish at the end of the list, not yet indexed.
    Wish* Append(WishType tp, int source, int target);
    // Indexes the newest wish, growing the index first when it is half full; freeSlot, when
    // known, is the free slot that a probe for its key ended on.
    void IndexNewest(size_t freeSlot = kNoSlot);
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
