/*
 * Builds a name-keyed set of sprites from the symbol and rarity tables and answers lookups on it.
 * Initialzie fills the shared instance through Load and Add, and the static SymbolSprite forms end
 * in Find on that instance. GameTables has to be loaded first, since Load skips an absent table
 * without an error.
 */
#include "data/GameAssets.h"

#include <spdlog/spdlog.h>

#include "data/GameTables.h"
#include "data/RareTable.h"
#include "data/SymbolTable.h"

namespace com::ostrune::fennicrest {

namespace {
// Behaviour class whose picture turns with its direction.
constexpr std::string_view kArrowClass = "s1101";
}  // namespace

GameAssets& GameAssets::Instance() {
    static GameAssets instance;
    return instance;
}

void GameAssets::Initialzie() {
    auto& assets = Instance();
    if (assets._initialised) return;
    assets.Load();
    // Set only after Load returns, so a throw lets the next call try again.
    assets._initialised = true;
}

void GameAssets::Load() {
    Load(GameTables::Instance());
}

void GameAssets::Load(const GameTables& tables) {
    std::vector<std::string> names;
    if (const auto* symbols = tables.GetTable<SymbolTable>()) {
        for (const auto& row : symbols->Table) {
            names.push_back(SpriteName(row.id));
            if (row.clss == kArrowClass) {
                // An arrow row with id 1101 thus gives eight names: 1101 and 1101_2 to 1101_8.
                for (int suffix = 2; suffix <= 8; ++suffix) {
                    names.push_back(SpriteName(row.id) + "_" + std::to_string(suffix));
                }
            }
        }
    }
    if (const auto* rares = tables.GetTable<RareTable>()) {
        for (const auto& row : rares->Table) names.push_back(row.icon);
    }
    Add(names);
    spdlog::info("symbol sprites: {}", _symbols.size());
}

void GameAssets::Add(const std::vector<std::string>& names) {
    // Entries already present are not replaced, so pointers from Find survive further calls until
    // Clear.
    for (const auto& name : names) _symbols.try_emplace(name, Sprite{name});
}

const GameAssets::Sprite* GameAssets::Find(std::string_view name) const {
    // The map's keys are std::string and it has no lookup by view, so a temporary string is built.
    auto it = _symbols.find(std::string(name));
    return it == _symbols.end() ? nullptr : &it->second;
}

const GameAssets::Sprite* GameAssets::SymbolSprite(int id) {
    return SymbolSprite(SpriteName(id));
}

const GameAssets::Sprite* GameAssets::SymbolSprite(std::string_view name) {
    return Instance().Find(name);
}

}  // namespace com::ostrune::fennicrest
