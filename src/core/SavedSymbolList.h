#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

class JsonTextWriter;

// The saved text of a list that only grows at its end between saves. What has left the board
// (consumed, removed) no longer changes, so the elements written before are kept and only the
// new ones are rendered: a save late in a long run costs no more than one early on. A list that
// shrank or was replaced is written again in full.
class SavedSymbolList {
  public:
    // The name, then the array of every element's SavedElement().
    void Write(JsonTextWriter& js, const char* name, const SymbolList& list);
    // Drops the kept text: the next write renders every element again (a symbol that left the
    // board was changed from outside the spin, by the player).
    void Forget();

    // Every write also renders the whole list and throws std::logic_error when the kept text
    // differs from it (tests).
    static inline bool CheckEveryWrite = false;

  private:
    std::string _text;  // the kept elements, joined by commas
    size_t _count = 0;
    // The last kept element. A list that only grows keeps it at the same index; weak, so that
    // the list alone decides how long a symbol lives.
    std::weak_ptr<Symbol> _last;
};

}  // namespace com::ostrune::fennicrest
