/*
 * Turns each deck's comma-separated text into a list of ids once and then hands out references to
 * the cached lists. from_json fills the rows and OnLoad builds the cache from them; only after
 * that can Elements and Get find a deck.
 */
#include "data/DeckTable.h"

#include <spdlog/spdlog.h>

#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/TableRows.h"

namespace com::ostrune::fennicrest {

namespace {
// Returned by reference, so it has to outlive the call; a local empty vector would dangle.
const std::vector<int> kNoDeck;
}

void DeckTable::OnLoad() {
    // Without this, a second OnLoad would find the first row's id still cached and report it as
    // repeated.
    _cache.clear();
    int index = 0;
    for (const auto& row : Table) {
        // Two decks under one id would make every config naming it ambiguous.
        if (!_cache.emplace(row.id, Extensions::ToIntArray(row.elements)).second) {
            // The table name stays empty here; GameTables::LoadTables adds it through InTable.
            TableLoadError::Where where{"", index, row.id, "id"};
            throw TableLoadError(where, "deck id " + std::to_string(row.id) + " is repeated");
        }
        ++index;
    }
}

const DeckTable::Data* DeckTable::Find(int id) const {
    for (const auto& row : Table) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// The reference lasts until OnLoad runs again or the table is destroyed.
const std::vector<int>& DeckTable::Elements(int id) const {
    auto it = _cache.find(id);
    if (it != _cache.end()) return it->second;
    spdlog::error("deck {} is not in the deck table", id);
    return kNoDeck;
}

const std::vector<int>& DeckTable::Get(int id) {
    const auto* table = GameTables::Instance().GetTable<DeckTable>();
    if (table == nullptr) {
        spdlog::error("deck {} asked before the deck table is loaded", id);
        return kNoDeck;
    }
    return table->Elements(id);
}

void from_json(const nlohmann::ordered_json& j, DeckTable::Data& d) {
    RowReader r(j);
    r.Required("id", d.id);
    r.Required("elements", d.elements);
}

void to_json(nlohmann::ordered_json& j, const DeckTable::Data& d) {
    j = nlohmann::ordered_json{{"id", d.id}, {"elements", d.elements}};
}

void from_json(const nlohmann::ordered_json& j, DeckTable& t) {
    t.Table = ReadTableRows<DeckTable::Data>(j);
}

}  // namespace com::ostrune::fennicrest
