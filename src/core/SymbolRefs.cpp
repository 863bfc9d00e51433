#include "core/SymbolRefs.h"

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

namespace {
// Buffers handed back by finished answers; per thread, since answers never cross threads.
std::vector<std::unique_ptr<std::vector<Symbol*>>>& Spares() {
    thread_local std::vector<std::unique_ptr<std::vector<Symbol*>>> spares;
    return spares;
}
}  // namespace

SymbolRefs::SymbolRefs() {
    auto& spares = Spares();
    if (spares.empty()) {
        _list = new std::vector<Symbol*>();
        _list->reserve(32);
    } else {
        _list = spares.back().release();
        spares.pop_back();
    }
}

SymbolRefs::~SymbolRefs() {
    if (!_list) return;
    _list->clear();
    try {
        Spares().emplace_back(_list);
    } catch (...) {
        delete _list;  // out of memory: the buffer is simply not kept
    }
}

SymbolRefs& SymbolRefs::operator=(SymbolRefs&& other) noexcept {
    if (this != &other) std::swap(_list, other._list);
    return *this;
}

SymbolRefs::operator std::vector<std::shared_ptr<Symbol>>() const {
    std::vector<std::shared_ptr<Symbol>> out;
    out.reserve(size());
    for (Symbol* s : *this) out.push_back(s->shared_from_this());
    return out;
}

}  // namespace com::ostrune::fennicrest
