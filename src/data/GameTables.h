#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// Registry of the loaded data tables, keyed by table class. The game uses the
// process-wide Instance(); tests may build their own.
class GameTables {
  public:
    // The table files in load order (file names without the ".json" extension).
    static constexpr std::array<std::string_view, 8> FileNames = {
        "local", "rare", "task", "level", "symbol", "weight", "config", "deck"};

    static GameTables& Instance();
    // Loads Instance() from DefaultTablesDir() the first time; later calls do nothing.
    static void Initialzie();
    static std::filesystem::path DefaultTablesDir();

    // Loads all eight "<name>.json" files of `dir`; a missing one is an error.
    // Throws TableLoadError; on error the tables loaded before stay as they were.
    void LoadFromDirectory(const std::filesystem::path& dir);
    // Loads the tables whose file names are given (file name -> JSON text), in
    // load order; absent tables are simply not loaded, unknown names are an error.
    // Replaces everything loaded before, like LoadFromDirectory.
    void LoadFromStrings(const std::map<std::string, std::string>& texts);
    void Clear() {
        _tbs.clear();
        Changed();
    }
    bool IsLoaded() const { return !_tbs.empty(); }

    // The loaded table of class T, or nullptr. The pointer stays valid until the
    // next load or Clear().
    template <class T>
    const T* GetTable() const {
        static_assert(std::is_base_of_v<DataTable, T>);
        // Rules ask for their tables many times a spin: the answer is kept per table class
        // until the tables next change.
        thread_local struct {
            const GameTables* owner = nullptr;
            uint64_t generation = 0;
            const T* table = nullptr;
        } kept;
        if (kept.owner == this && kept.generation == _generation) return kept.table;
        const T* found = nullptr;
        for (const auto& [type, table] : _tbs) {
            if (type != std::type_index(typeid(T))) continue;
            found = static_cast<const T*>(table.get());
            break;
        }
        kept = {this, _generation, found};
        return found;
    }

  private:
    using Registry = std::vector<std::pair<std::type_index, std::unique_ptr<DataTable>>>;
    // (file name, text) in load order.
    using Sources = std::vector<std::pair<std::string, std::string>>;

    void LoadTables(const Sources& sources);
    template <class T>
    static void Load(Registry& into, const std::string& file, const std::string& text,
                     bool asJsonData);

    // Every change of the registry takes a number never used before, so a kept answer
    // cannot outlive it (not even across instances).
    void Changed() { _generation = ++_generations; }

    // Insertion order is the load order; OnLoad runs in it.
    Registry _tbs;
    static inline uint64_t _generations = 0;
    uint64_t _generation = ++_generations;
    bool _initialised = false;
};

}  // namespace com::ostrune::fennicrest
