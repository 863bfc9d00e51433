#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace com::ostrune::fennicrest::testing {

using Json = nlohmann::ordered_json;

// Builds the eight data tables in memory for a test. Starts with a small working game:
// a 5x4 board, the empty and the lock mark, one level of three tasks (101, final 102,
// endless 103), neutral weights and the strings the core asks for.
class TestTables {
  public:
    TestTables();

    // A symbol row; `extra` overrides or adds row fields (name, video, usable, ...).
    TestTables& Symbol(int id, const std::string& clss, int product = 0, Json config = nullptr,
                       int type = 1, int rarity = 1, int count = -1, Json extra = Json::object());
    TestTables& Deck(int id, const std::vector<int>& ids);
    // Replaces the task rows.
    TestTables& Tasks(const std::vector<Json>& rows);
    TestTables& Task(int id, int level, int end, int spins, int goal, int reroll = 0,
                     int remove = 0, int item = 0, const std::string& firstRare = "1,1,1");
    TestTables& Level(int id, const std::string& init);
    TestTables& Weight(int type, int task, int c1, int c2, int c3, int c4);
    TestTables& Config(int id, int number, const std::string& str = "");
    TestTables& String(int id, const std::string& cn);
    TestTables& ClearTasks();
    TestTables& ClearWeights();

    // The eight file texts.
    std::map<std::string, std::string> Texts() const;
    // Loads them into GameTables::Instance().
    void Load() const;
    // Writes them as "<name>.json" files into a folder.
    void WriteTo(const std::string& folder) const;

  private:
    static void Upsert(Json& table, Json row, const char* key = "id");
    Json _symbol, _deck, _task, _level, _weight, _config, _local, _rare;
};

}  // namespace com::ostrune::fennicrest::testing
