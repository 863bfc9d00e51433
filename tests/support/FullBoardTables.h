#pragma once
// The full 5x4 board the benchmarks and the archive's byte test play: producers (1001) and
// eaters (1003) that eat the producers of deck 10, on tables of one task.
#include "core/SpinScenario.h"
#include "data/GameTables.h"

namespace com::ostrune::fennicrest::testing {

inline void LoadFullBoardTables() {
    GameTables::Instance().LoadFromStrings({
        {"symbol", R"({"Table":[
 {"id":1,"name":"空","type":1,"rarity":1,"level":1,"count":-1,"product":0,"clss":"s1","desc":""},
 {"id":1001,"name":"产","type":1,"rarity":1,"level":1,"count":-1,"product":2,"clss":"s1001","desc":""},
 {"id":1003,"name":"食","type":1,"rarity":1,"level":1,"count":-1,"product":1,"clss":"s1003",
  "config":{"deck":10,"add":3},"desc":""}]})"},
        {"deck", R"({"Table":[{"id":10,"elements":"1001"}]})"},
        {"task",
         R"({"Table":[{"id":101,"level":1,"end":1,"spins":5,"goal":1,"reroll":0,"remove":0,"item":0,"firstRare":"1,1,1"}]})"},
        {"level", R"({"Table":[{"id":1,"init":""}]})"},
        {"weight",
         R"({"Table":[{"type":1,"task":1,"class_1":1,"class_2":0,"class_3":0,"class_4":0},{"type":2,"task":1,"class_1":1,"class_2":0,"class_3":0,"class_4":0}]})"},
        {"config", R"({"Table":[{"id":1,"number":4},{"id":2,"number":5},{"id":3,"number":10}]})"},
        {"local", R"({"Table":[]})"},
        {"rare", R"({"Table":[]})"},
    });
}

// Every cell filled: an eater in every fourth, producers in the rest.
inline SpinScenario::Setup FullBoard() {
    SpinScenario::Setup setup;
    for (int i = 0; i < 20; ++i) setup.marks.push_back({i % 5, i / 5, i % 4 == 0 ? 1003 : 1001});
    return setup;
}

}  // namespace com::ostrune::fennicrest::testing
