#include "core/WishList.h"

namespace com::ostrune::fennicrest {

WishList& WishList::Instance() {
    static WishList instance;
    return instance;
}

void WishList::Init() {
    _wishes.clear();
    IsDirty = false;
}

void WishList::Clear() {
    _wishes.clear();
}

Wish* WishList::Add(std::unique_ptr<Wish> w) {
    _wishes.push_back(std::move(w));
    IsDirty = true;
    return _wishes.back().get();
}

Wish* WishList::Find(WishType tp, int source, int target) const {
    for (const auto& w : _wishes)
        if (w->source == source && w->target == target && w->type == tp) return w.get();
    return nullptr;
}

bool WishList::TryModify(WishType tp, int source, int target, const WishModifer& modifier) {
    Wish* w = Find(tp, source, target);
    if (w == nullptr) return false;
    if (modifier && modifier(*w)) IsDirty = true;
    return true;
}

bool WishList::Exists(WishType tp, int source, int target) const {
    return Find(tp, source, target) != nullptr;
}

void WishList::ForeachModify(const WishModifer& modifier) {
    // Index loop: a modifier must not add wishes, but a stale iterator would be undefined.
    for (size_t i = 0; i < _wishes.size(); ++i)
        if (modifier(*_wishes[i])) IsDirty = true;
}

}  // namespace com::ostrune::fennicrest
