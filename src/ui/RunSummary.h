#pragma once
#include <string>

namespace com::ostrune::fennicrest {

// What the result popup tells about the run that just paid (or failed to pay) its task.
struct RunSummary {
    double due = 0;     // the task's goal
    double earned = 0;  // the money the task ended with, before the payment
    double after = 0;   // the money after the payment
    int tasksPaid = 0;  // tasks of the level paid, this one included when it was paid
    int tasks = 0;      // tasks of the level up to its final one
    int spins = 0;      // spins of the level so far
    double bestSpin = 0;
    int symbols = 0;      // marks, items and essences owned
    std::string unlocks;  // the name of the level a win opens, empty when none
};

// Read from the controller right after the payment; `paid` says whether the goal was met.
// `bestSpin` is the best turn money the coin panel has seen since the scene opened.
RunSummary SummariseRun(bool paid, double bestSpin);

// The popup's lines: due against earned and the tasks paid on a loss, the money left and the
// level opened on a win; then the run's spins, best spin and symbols. Designer markup.
std::string SummaryText(const RunSummary& s, bool win);

inline constexpr int DueTextId = 162;
inline constexpr int TasksPaidTextId = 163;
inline constexpr int RunTextId = 164;
inline constexpr int UnlockTextId = 165;
inline constexpr int MoneyLeftTextId = 166;

}  // namespace com::ostrune::fennicrest
