#pragma once
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "data/GameTables.h"

namespace com::ostrune::fennicrest {

// The loaded table of class T; the game never runs without its tables.
template <class T>
const T& Table() {
    const T* t = GameTables::Instance().GetTable<T>();
    if (!t) throw std::runtime_error(std::string("data table not loaded: ") + typeid(T).name());
    return *t;
}

}  // namespace com::ostrune::fennicrest
