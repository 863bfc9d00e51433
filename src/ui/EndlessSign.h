#pragma once

namespace com::ostrune::fennicrest {

class UiNode;

// Endless play: the current task repeats itself (`end` 2), or the level went on after its win
// (the archive trace's `endless` is 1).
bool InEndlessPlay();

// The turn badge: text 9 ("第{0}次旋转") in the label's "_normalColor", or in endless play
// text 85 ("无尽模式·第{0}次") in its "_endlessColor" (both from the label's fields; a
// colour the fields lack leaves the label's colour as it is).
void BindTurnLabel(UiNode& label, int turn);

inline constexpr int TurnTextId = 9;
inline constexpr int EndlessTurnTextId = 85;

}  // namespace com::ostrune::fennicrest
