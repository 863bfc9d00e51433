/*
 * Names wish types for the log and decides whether a wish is stopped, directly or through the
 * wishes it depends on.
 */
#include "core/Wish.h"

#include <spdlog/spdlog.h>

namespace com::ostrune::fennicrest {

const char* WishTypeName(WishType t) {
    switch (t) {
        case WishType::CoinAdd:
            return "CoinAdd";
        case WishType::CoinMult:
            return "CoinMult";
        case WishType::Consume:
            return "Consume";
        case WishType::Replace:
            return "Replace";
        case WishType::Remove:
            return "Remove";
        case WishType::Spawn:
            return "Spawn";
    }
    return "Unknown";
}

bool Wish::Stopped() {
    // The flag is set while the chain below is being followed; meeting it again means a cycle,
    // such as A to B to A, and answering true ends the recursion.
    if (_recursion) {
        spdlog::error("Wish dependency loop! type = {} src={}", WishTypeName(type), source);
        return true;
    }
    if (state == WishState::Stopped) return true;
    if (depend == nullptr) return false;
    _recursion = true;
    bool stopped = depend->Stopped();
    _recursion = false;
    return stopped;
}

}  // namespace com::ostrune::fennicrest
