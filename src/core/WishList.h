#pragma once
#include <memory>
#include <vector>

#include "core/Wish.h"

namespace com::ostrune::fennicrest {

// Every wish raised during a spin, in the order raised.
class WishList {
  public:
    static WishList& Instance();

    bool IsDirty = false;

    void Init();
    void Clear();
    Wish* Add(std::unique_ptr<Wish> w);
    // Finds the first wish with that type, source and target, whatever its state, and runs
    // the modifier on it. Answers whether a wish was found.
    bool TryModify(WishType tp, int source, int target, const WishModifer& modifier);
    bool Exists(WishType tp, int source, int target) const;
    void ForeachModify(const WishModifer& modifier);

    const std::vector<std::unique_ptr<Wish>>& Wishes() const { return _wishes; }

  private:
    Wish* Find(WishType tp, int source, int target) const;
    std::vector<std::unique_ptr<Wish>> _wishes;
};

}  // namespace com::ostrune::fennicrest
