/*
 * Keeps wishes in the order they were added and finds one by type, source and target through an
 * open-addressed table of positions. When a lookup misses, FindOrEmplace appends a wish and files
 * it in the slot where the probe stopped. Clear moves the wish objects to a spare pool, which
 * Append draws on before it allocates. Adding a wish, or a modifier that reports a change, sets
 * IsDirty.
 */
#include "core/WishList.h"

#include <algorithm>
#include <bit>

namespace com::ostrune::fennicrest {

namespace {
constexpr size_t kMinSlots = 128;
}

// Constant-initialised (empty vectors), so it is usable before any dynamic initialisation.
// The browser's libc++ 13 has no constexpr vector; its empty vectors are three null pointers,
// which the optimiser initialises statically all the same.
#if defined(__cpp_lib_constexpr_vector)
constinit
#endif
    WishList WishList::_instance;

void WishList::Init() {
    Clear();
    IsDirty = false;
}

void WishList::Clear() {
    // The objects outlive the clear and Append hands them out again, so a Wish pointer kept across
    // it may come to show a different wish.
    for (auto& w : _wishes) _spare.push_back(std::move(w));
    _wishes.clear();
    std::fill(_slots.begin(), _slots.end(), 0u);
}

uint32_t WishList::Hash(WishType tp, int source, int target) {
    uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(source)) << 32) ^
                 static_cast<uint32_t>(target) ^ (static_cast<uint64_t>(tp) << 29);
    k *= 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(k >> 32);
}

void WishList::Rehash(size_t slots) {
    _slots.assign(std::bit_ceil(slots), 0u);  // a power of two, for the mask
    for (uint32_t i = 0; i < _wishes.size(); ++i) Index(i);
}

void WishList::Index(uint32_t position) {
    const Wish& w = *_wishes[position];
    const size_t mask = _slots.size() - 1;
    for (size_t i = Hash(w.type, w.source, w.target) & mask;; i = (i + 1) & mask) {
        // Zero marks a free slot, so positions are stored plus one: the wish at position 0 is
        // stored as 1.
        if (_slots[i] == 0) {
            _slots[i] = position + 1;
            return;
        }
        const Wish& o = *_wishes[_slots[i] - 1];
        // The earlier of two equal wishes keeps the slot; the later one stays in the list, but
        // lookups do not reach it.
        if (o.source == w.source && o.target == w.target && o.type == w.type) return;
    }
}

void WishList::IndexNewest(size_t freeSlot) {
    // At most half full, so that a probe ends soon.
    if (_slots.size() < 2 * _wishes.size())
        Rehash(std::max(kMinSlots, 4 * _wishes.size()));
    else if (freeSlot < _slots.size())
        _slots[freeSlot] = static_cast<uint32_t>(_wishes.size());
    else
        Index(static_cast<uint32_t>(_wishes.size() - 1));
}

Wish* WishList::Add(std::unique_ptr<Wish> w) {
    _wishes.push_back(std::move(w));
    IsDirty = true;
    IndexNewest();
    return _wishes.back().get();
}

Wish* WishList::Append(WishType tp, int source, int target) {
    if (_spare.empty()) {
        _wishes.push_back(std::make_unique<Wish>(tp, source, target));
    } else {
        _wishes.push_back(std::move(_spare.back()));
        _spare.pop_back();
        *_wishes.back() = Wish(tp, source, target);
    }
    IsDirty = true;
    return _wishes.back().get();
}

Wish* WishList::Probe(WishType tp, int source, int target, size_t& freeSlot) const {
    freeSlot = kNoSlot;
    if (_slots.empty()) return nullptr;
    const size_t mask = _slots.size() - 1;
    size_t i = Hash(tp, source, target) & mask;
    for (; _slots[i] != 0; i = (i + 1) & mask) {
        Wish* w = _wishes[_slots[i] - 1].get();
        if (w->source == source && w->target == target && w->type == tp) return w;
    }
    freeSlot = i;
    return nullptr;
}

std::pair<Wish*, bool> WishList::FindOrEmplace(WishType tp, int source, int target) {
    size_t freeSlot;
    if (Wish* w = Probe(tp, source, target, freeSlot)) return {w, false};
    Wish* w = Append(tp, source, target);
    IndexNewest(freeSlot);  // the new wish takes the slot the probe ended on
    return {w, true};
}

Wish* WishList::Find(WishType tp, int source, int target) const {
    size_t freeSlot;
    return Probe(tp, source, target, freeSlot);
}

// True means the wish was found, even if the modifier is empty or changed nothing.
bool WishList::TryModify(WishType tp, int source, int target, const WishModifer& modifier) {
    Wish* w = Find(tp, source, target);
    if (w == nullptr) return false;
    if (modifier && modifier(*w)) IsDirty = true;
    return true;
}

bool WishList::Exists(WishType tp, int source, int target) const {
    return Find(tp, source, target) != nullptr;
}

}  // namespace com::ostrune::fennicrest
