#pragma once
#include <nlohmann/json.hpp>

namespace com::ostrune::fennicrest {

class LevelTable;
class TaskTable;

// What the game can play. Values beyond these are data mistakes: each would hang a run (no way to
// win, no spins), fill the memory (a huge board) or overflow a sum (a supply at 2^31 - 1).
namespace TableLimits {
inline constexpr int MaxBoardSide = 10;        // cells a phone screen shows per row or column
inline constexpr int MaxSpins = 1000;          // spins of one task
inline constexpr int MaxTokens = 1000;         // remove or reroll tokens granted by one task
inline constexpr int MaxItemOffers = 100;      // item offers of one task
inline constexpr int MaxGoal = 1'000'000'000;  // money charged by one task
inline constexpr int MaxNumber = 1'000'000;    // supplies, products, weights, config values
}  // namespace TableLimits

// Integers of a symbol's config tree, at any depth, outside +-MaxNumber are refused (field
// `field` of the row).
void CheckConfigNumbers(const nlohmann::ordered_json& config, const char* field);

// The task table alone: not empty, every id once, and no level that can never be won.
void CheckTaskTable(const TaskTable& tasks);
// Both tables: every level has tasks.
void CheckLevelsHaveTasks(const LevelTable& levels, const TaskTable& tasks);

}  // namespace com::ostrune::fennicrest
