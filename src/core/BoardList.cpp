/*
 * Changes the list of symbols in play and moves BoardEpoch on when an active one enters or leaves,
 * so that a view built from the list knows it is out of date.
 */
#include "core/BoardList.h"

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

bool BoardList::Active(const Symbol& s) {
    return s.active;
}

void BoardList::push_back(value_type s) {
    Taken(*s);
    _list.push_back(std::move(s));
}

void BoardList::erase(const_iterator it) {
    // Comes before the erase, after which the iterator is no longer valid.
    Taken(**it);
    _list.erase(it);
}

void BoardList::erase(const_iterator first, const_iterator last) {
    for (auto it = first; it != last; ++it) Taken(**it);
    _list.erase(first, last);
}

void BoardList::Replace(const value_type& s, const value_type& replacement) {
    if (s == replacement) return;
    bool found = false;
    for (auto& o : _list)
        if (o == s) {
            o = replacement;
            found = true;
        }
    if (found && (s->active || replacement->active)) Changed();
}

}  // namespace com::ostrune::fennicrest
