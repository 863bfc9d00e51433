#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace com::ostrune::fennicrest::Extensions {

// Whether the id is listed: decks, unlocked levels and offers are short lists of ids.
inline bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A uniformly drawn element, or none for an empty list.
template <class List>
std::optional<typename List::value_type> Random(const List& list) {
    if (list.empty()) return std::nullopt;
    return list[EngineRandom::Instance().Range(0, static_cast<int>(list.size()))];
}

// Integer-weighted draw: the first element whose running weight sum exceeds r in [0, total).
// Sums are 64-bit, and a total past the 32-bit draw is capped there, so that huge supplies
// cannot overflow.
template <class T, class WeightFn>
std::optional<T> RandomByInt(const std::vector<T>& list, WeightFn weight) {
    int64_t total = 0;
    for (const auto& e : list) total += weight(e);
    int r = EngineRandom::Instance().Range(
        0, static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
    int64_t sum = 0;
    for (const auto& e : list) {
        sum += weight(e);
        if (sum > r) return e;
    }
    return std::nullopt;
}

// Real-weighted draw in single precision: r in [0, total], both ends included.
template <class T, class WeightFn>
std::optional<T> RandomByFloat(const std::vector<T>& list, WeightFn weight) {
    float total = 0;
    for (const auto& e : list) total += static_cast<float>(weight(e));
    double r = EngineRandom::Instance().RangeReal(0.0, static_cast<double>(total));
    float sum = 0;
    for (const auto& e : list) {
        sum += static_cast<float>(weight(e));
        if (static_cast<double>(sum) > r) return e;
    }
    return std::nullopt;
}

// In place: for n from the length down to 2, swap element n-1 with a uniform k in [0, n).
template <class T>
std::vector<T>& Shuffle(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        int k = EngineRandom::Instance().Range(0, n);
        std::swap(list[k], list[n - 1]);
    }
    return list;
}

}  // namespace com::ostrune::fennicrest::Extensions
