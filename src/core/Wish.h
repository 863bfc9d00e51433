#pragma once
#include <cstdint>
#include <functional>

namespace com::ostrune::fennicrest {

enum class WishType : int32_t {
    CoinAdd = 0,
    CoinMult = 1,
    Consume = 2,
    Replace = 3,
    Remove = 4,
    Spawn = 5
};
enum class WishState : int32_t { Pending = 0, Confirmed = 1, Stopped = 2 };

const char* WishTypeName(WishType t);

struct Wish {
    WishType type = WishType::CoinAdd;
    int source = 0;
    int target = 0;
    Wish* depend = nullptr;
    WishState state = WishState::Pending;
    int coinAdd = 0;
    double coinMult = 0.0;
    int spawnPrototype = 0;
    int anim = 0;
    bool _recursion = false;

    Wish() = default;
    Wish(WishType tp, int src, int tgt) : type(tp), source(src), target(tgt) {}

    bool IsCoinWish() const { return type == WishType::CoinAdd || type == WishType::CoinMult; }
    // True when this wish, or any wish it waits for, will not take effect.
    // A dependency cycle logs an error and counts as stopped.
    bool Stopped();
};

// Changes a wish in place; answers whether it changed it.
using WishModifer = std::function<bool(Wish&)>;

}  // namespace com::ostrune::fennicrest
