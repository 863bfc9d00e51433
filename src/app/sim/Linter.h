/*
 * Declares the class that walks the loaded tables and writes what it finds to a stream. Its checks
 * are split by table, and they pass a place, a field and a message to the shared Report. The
 * tables and the stream are held by reference, so they must outlive the linter. The symbol checks
 * also need a GameDeck, which is handed to them as an argument and not kept.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "data/ConfigTable.h"
#include "data/DeckTable.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "data/RareTable.h"
#include "data/StringTable.h"
#include "data/SymbolTable.h"
#include "data/TaskTable.h"
#include "data/WeightTable.h"

namespace com::ostrune::fennicrest {
// A forward declaration is enough, since the deck appears here only as a reference; a source file
// that calls it includes its header.
class GameDeck;
}

namespace com::ostrune::fennicrest::lint {

using nlohmann::ordered_json;

inline constexpr int kEmptyId = 1;
inline constexpr int kLockId = 2;
inline constexpr int kMaxRarity = 4;

inline std::string Quote(std::string_view s) {
    // Adds the quotes only: quotes inside the text are not escaped.
    return "\"" + std::string(s) + "\"";
}

// The checks of `fennicrest-sim lint` over loaded tables, one source file per table; Run prints
// the findings in table order and returns their number.
class Linter {
  public:
    Linter(const GameTables& tables, std::ostream& out);
    int Run();

  private:
    // Builds the place that findings name, for example "symbol row 1001".
    static std::string Row(const char* table, int id) {
        return std::string(table) + " row " + std::to_string(id);
    }
    void Report(const std::string& where, const std::string& field, const std::string& message);
    // Kept in the header as a template so that it works for tables with different row types; a row
    // only needs an id that fits an int.
    template <class Rows>
    void ReportRepeatedIds(const char* table, const Rows& rows) {
        // insert reports false for an id already in the set, so the first row with an id draws
        // nothing and an id used three times gives two findings.
        std::set<int> seen;
        for (const auto& row : rows) {
            if (!seen.insert(row.id).second) {
                Report(Row(table, row.id), "id", "repeated; lookups only ever find the first row");
            }
        }
    }
    // Relies on Find returning null for an id the table lacks.
    bool SymbolExists(int id) const { return _symbols.Find(id) != nullptr; }
    // Checks shared by several tables (Linter.cpp).
    void CheckIntList(const std::string& where, const char* field, const std::string& text);
    void CheckMarkup(const std::string& where, const char* field, const std::string& text);
    int LevelPosition(int id) const;

    // LintSymbols.cpp
    void BuildRegistry(GameDeck& deck);
    void LintSymbols(const GameDeck& deck);
    void CheckConfigRecord(const std::string& w, const SymbolTable::Data& row,
                           const GameDeck& deck);
    void CheckConfigReferences(const std::string& w, const SymbolTable::Data& row);
    // LintSymbolClasses.cpp: what each behaviour class needs beyond its config record
    void CheckClassRules(const std::string& w, const SymbolTable::Data& row, const GameDeck& deck);
    void CheckRareList(const std::string& w, const ordered_json& config, bool drawWeights);
    void CheckTileWin(const std::string& w, const ordered_json& config);
    void CheckDeckDraw(const std::string& w, const SymbolTable::Data& row, std::string_view field,
                       int deckId);
    // LintDecks.cpp
    void LintDecks();
    // LintConfig.cpp
    void LintConfig();
    // LintLevels.cpp
    int Cells() const;
    void LintLevels();
    // LintTasks.cpp
    bool Offerable(int type, int rarity, int level) const;
    void LintTasks();
    void LintTaskChain(int level);
    // LintWeights.cpp
    void LintWeights();
    // LintRares.cpp
    void LintRares();
    // LintStrings.cpp
    static int HighestPlaceholder(const std::string& text);
    void LintStrings();
    // LintTutorial.cpp
    void LintTutorial();

    std::ostream& _out;
    int _findings = 0;
    // Reference members must be bound in the constructor and cannot be pointed at other tables
    // later, so one linter stays with one set of tables.
    const SymbolTable& _symbols;
    const DeckTable& _decks;
    const LevelTable& _levels;
    const TaskTable& _tasks;
    const WeightTable& _weights;
    const RareTable& _rares;
    const ConfigTable& _config;
    const StringTable& _strings;
};

}  // namespace com::ostrune::fennicrest::lint
