#pragma once
#include <nlohmann/json.hpp>

namespace com::ostrune::fennicrest {

// Base of the eight data tables. Tables are built once at start-up and only read
// afterwards.
class DataTable {
  public:
    virtual ~DataTable() = default;

    // Called on every table once all of them are loaded, so a table may build
    // caches that need the others.
    virtual void OnLoad() {}
    // Fills a table that is read from a generic JSON tree instead of being mapped.
    virtual void Parse(const nlohmann::ordered_json& json) {}
};

}  // namespace com::ostrune::fennicrest
