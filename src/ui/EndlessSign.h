#pragma once

namespace com::ostrune::fennicrest {

class UiNode;
class GameController;

// Endless play: the current task repeats itself (`end` 2), or the level went on after its win
// (the archive trace's `endless` is 1).
bool InEndlessPlay();

// Spins left before the task's payment. A spin whose marks are placed (step 2) counts as spent
// already, so the line never promises a spin that is being played.
int SpinsLeft(const GameController& controller);

// The goal line: text 160 ("还剩{0}次 · 需支付{1}") in the label's "_normalColor", or in endless
// play text 161 in its "_endlessColor" (both from the label's fields; a colour the fields lack
// leaves the label's colour as it is).
void BindTurnLabel(UiNode& label, int spinsLeft, double goal);

inline constexpr int GoalTextId = 160;
inline constexpr int EndlessGoalTextId = 161;

}  // namespace com::ostrune::fennicrest
