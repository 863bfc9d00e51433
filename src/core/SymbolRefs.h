#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace com::ostrune::fennicrest {

class Symbol;

// The symbols a board query found, as plain pointers in a buffer reused from query to query:
// a spin asks for neighbours hundreds of times and must not allocate a list for each answer.
// Valid while the symbols are, which is at least until the next spin drops the ones that left.
class SymbolRefs {
  public:
    using value_type = Symbol*;
    using const_iterator = Symbol* const*;

    SymbolRefs();
    ~SymbolRefs();
    SymbolRefs(SymbolRefs&& other) noexcept : _list(std::exchange(other._list, nullptr)) {}
    SymbolRefs& operator=(SymbolRefs&& other) noexcept;
    SymbolRefs(const SymbolRefs&) = delete;
    SymbolRefs& operator=(const SymbolRefs&) = delete;

    void push_back(Symbol* s) { _list->push_back(s); }
    const_iterator begin() const { return _list->data(); }
    const_iterator end() const { return _list->data() + _list->size(); }
    size_t size() const { return _list->size(); }
    bool empty() const { return _list->empty(); }
    Symbol* operator[](size_t i) const { return (*_list)[i]; }
    Symbol* front() const { return _list->front(); }
    Symbol* back() const { return _list->back(); }
    // Keeps the symbols for which keep answers true, in order.
    template <class Keep>
    void Filter(Keep keep) {
        std::erase_if(*_list, [&keep](Symbol* s) { return !keep(*s); });
    }

    // Owning copies, for a caller that keeps the answer.
    operator std::vector<std::shared_ptr<Symbol>>() const;

  private:
    std::vector<Symbol*>* _list;
};

}  // namespace com::ostrune::fennicrest
