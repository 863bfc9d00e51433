#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/BoardPlace.h"

namespace com::ostrune::fennicrest {

class Symbol;

// What is in play, in the order it came in. It is walked read-only; every change goes through
// a member below, which counts it as a move of the board (BoardEpoch) when it adds or takes
// away a symbol in play: one sitting out is not part of what the board keeps.
class BoardList {
  public:
    using List = std::vector<std::shared_ptr<Symbol>>;
    using value_type = List::value_type;
    using const_iterator = List::const_iterator;

    const_iterator begin() const { return _list.begin(); }
    const_iterator end() const { return _list.end(); }
    size_t size() const { return _list.size(); }
    bool empty() const { return _list.empty(); }
    const value_type& operator[](size_t i) const { return _list[i]; }
    const value_type& front() const { return _list.front(); }
    const value_type& back() const { return _list.back(); }
    const List& Items() const { return _list; }
    operator const List&() const { return _list; }

    void push_back(value_type s);
    void erase(const_iterator it);
    void erase(const_iterator first, const_iterator last);
    // Puts replacement where s stands, every time s is listed.
    void Replace(const value_type& s, const value_type& replacement);
    void clear() {
        Changed();
        _list.clear();
    }
    BoardList& operator=(List list) {
        Changed();
        _list = std::move(list);
        return *this;
    }
    List Take() {
        Changed();
        return std::exchange(_list, {});
    }
    template <class Pred>
    size_t EraseIf(Pred pred) {
        return std::erase_if(_list, [&pred](value_type& s) {
            const bool inPlay = Active(*s);  // pred may let go of s
            if (!pred(s)) return false;
            if (inPlay) Changed();
            return true;
        });
    }
    // Every listing of s; s is alive through the call, so its place is read once.
    size_t Erase(const value_type& s) {
        auto from = std::find(_list.begin(), _list.end(), s);
        if (from == _list.end()) return 0;
        Taken(*s);
        const auto gone = std::remove(from, _list.end(), s);
        const auto n = static_cast<size_t>(_list.end() - gone);
        _list.erase(gone, _list.end());
        return n;
    }

  private:
    static void Changed() { ++BoardEpoch; }
    static bool Active(const Symbol& s);
    static void Taken(const Symbol& s) {
        if (Active(s)) Changed();
    }
    List _list;
};

}  // namespace com::ostrune::fennicrest
