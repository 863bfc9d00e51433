/*
 * Turns JSON texts into a registry of typed tables that is queried by class. Texts come from a
 * folder or from memory, are put in load order, and both routes meet in LoadTables. There each
 * text is parsed and mapped to its table class, the OnLoad hooks run, and levels are checked
 * against tasks before the new registry replaces the old one. Bad data is reported as a
 * TableLoadError that names the file.
 */
#include "data/GameTables.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "data/ConfigTable.h"
#include "data/DeckTable.h"
#include "data/LevelTable.h"
#include "data/RareTable.h"
#include "data/StringTable.h"
#include "data/SymbolTable.h"
#include "data/TableLimits.h"
#include "data/TableLoadError.h"
#include "data/TaskTable.h"
#include "data/WeightTable.h"
#include "engine/Assets.h"
#include "engine/JsonLimits.h"

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

namespace {

TableLoadError FileError(const std::string& file, const std::string& detail) {
    TableLoadError::Where where;
    where.table = file;
    return TableLoadError(std::move(where), detail);
}

ordered_json ParseText(const std::string& file, std::string_view text) {
    // Text editors on Windows like to prepend a byte-order mark.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    // Checked on the raw text, before the parser builds a tree from it; an empty answer means
    // within limits.
    if (std::string breach = JsonLimitsBreach(text); !breach.empty()) throw FileError(file, breach);
    try {
        return ordered_json::parse(text);
    } catch (const ordered_json::exception& e) {
        // Syntax errors, and numbers beyond a double (1e400) too.
        throw FileError(file, std::string("malformed JSON: ") + e.what());
    }
}

}  // namespace

GameTables& GameTables::Instance() {
    static GameTables instance;
    return instance;
}

void GameTables::Initialzie() {
    auto& tables = Instance();
    if (tables._initialised) return;
    tables.LoadFromDirectory(DefaultTablesDir());
    // Set only after a load that did not throw, so a failed start can be tried again.
    tables._initialised = true;
}

std::filesystem::path GameTables::DefaultTablesDir() {
    return AssetsDir() / "Tables";
}

void GameTables::LoadFromDirectory(const std::filesystem::path& dir) {
    Sources sources;
    for (auto name : FileNames) {
        std::string file(name);
        auto path = dir / (file + ".json");
        // A FIFO or a device in the folder would hang the start and lint; a huge file fill
        // the memory.
        FileText read = ReadRegularFile(path, MaxJsonBytes);
        if (read.status == FileText::Status::Missing)
            throw FileError(file, "cannot read " + path.string() + ": no such file");
        if (!read.Read()) throw FileError(file, read.error);
        sources.emplace_back(file, std::move(read.text));
    }
    LoadTables(sources);
    spdlog::info("data tables loaded from {}", dir.string());
}

void GameTables::LoadFromStrings(const std::map<std::string, std::string>& texts) {
    // Names are checked before anything is parsed, so a misspelt one fails instead of leaving its
    // table out.
    for (const auto& [name, text] : texts) {
        if (std::find(FileNames.begin(), FileNames.end(), name) == FileNames.end()) {
            throw FileError(name, "not a table file name");
        }
    }
    Sources sources;
    // The map iterates alphabetically, so walking FileNames restores load order: given "deck" and
    // "rare", "rare" is loaded first. An empty map leaves no tables loaded.
    for (auto name : FileNames) {
        auto it = texts.find(std::string(name));
        if (it != texts.end()) sources.emplace_back(it->first, it->second);
    }
    LoadTables(sources);
}

template <class T>
void GameTables::Load(Registry& into, const std::string& file, const std::string& text,
                      bool asJsonData) {
    ordered_json tree = ParseText(file, text);
    auto table = std::make_unique<T>();
    try {
        // DataTable::Parse does nothing by default, so the flag suits only a class that overrides
        // it, as SymbolTable does; otherwise the table would stay empty without an error.
        if (asJsonData) {
            table->Parse(tree);
        } else {
            tree.get_to(*table);
        }
    } catch (const TableLoadError& e) {
        // Row readers do not know which file they are reading, so the name is added here.
        throw e.InTable(file);
    } catch (const ordered_json::exception& e) {
        throw FileError(file, std::string("cannot be read as a table: ") + e.what());
    }
    std::type_index type(typeid(T));
    auto it =
        std::find_if(into.begin(), into.end(), [&](const auto& e) { return e.first == type; });
    if (it != into.end()) {
        it->second = std::move(table);  // keeps its place in the OnLoad order
    } else {
        into.emplace_back(type, std::move(table));
    }
}

void GameTables::LoadTables(const Sources& sources) {
    // Built aside and swapped in, so a failed load leaves the old tables usable.
    Registry loaded;
    // Each name in FileNames needs a branch here. Without one its text would be skipped, and the
    // positions in loaded and sources would no longer match for the error report below.
    for (const auto& [file, text] : sources) {
        if (file == "local") Load<StringTable>(loaded, file, text, false);
        if (file == "rare") Load<RareTable>(loaded, file, text, false);
        if (file == "task") Load<TaskTable>(loaded, file, text, false);
        if (file == "level") Load<LevelTable>(loaded, file, text, false);
        if (file == "symbol") Load<SymbolTable>(loaded, file, text, true);
        if (file == "weight") Load<WeightTable>(loaded, file, text, false);
        if (file == "config") Load<ConfigTable>(loaded, file, text, false);
        if (file == "deck") Load<DeckTable>(loaded, file, text, false);
    }
    for (size_t i = 0; i < loaded.size(); ++i) {
        try {
            loaded[i].second->OnLoad();
        } catch (const TableLoadError& e) {
            // Registry order is the order of the sources.
            throw e.InTable(sources[i].first);
        }
    }
    const LevelTable* levels = nullptr;
    const TaskTable* tasks = nullptr;
    for (const auto& [type, table] : loaded) {
        if (type == std::type_index(typeid(LevelTable)))
            levels = static_cast<const LevelTable*>(table.get());
        if (type == std::type_index(typeid(TaskTable)))
            tasks = static_cast<const TaskTable*>(table.get());
    }
    // A load from strings may leave out either table, and then there is nothing to compare.
    if (levels && tasks) {
        try {
            CheckLevelsHaveTasks(*levels, *tasks);
        } catch (const TableLoadError& e) {
            throw e.InTable("level");
        }
    }
    // This destroys the previous tables, and pointers from GetTable with them. Changed() must
    // follow, or GetTable would keep answering with its remembered pointer: an answer kept under
    // generation 2 stops matching once the load takes 3.
    _tbs = std::move(loaded);
    Changed();
}

}  // namespace com::ostrune::fennicrest
