/*
 * Builds the goal line from the current task and the archive. InEndlessPlay decides which text and
 * colour BindTurnLabel uses, while the caller passes in the spin count and goal.
 */
#include "ui/EndlessSign.h"

#include <algorithm>

#include "core/GameController.h"
#include "data/StringTable.h"
#include "data/TaskTable.h"
#include "engine/ui/UiNode.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest {

namespace {

// Needs at least three numbers; a missing fourth means alpha 1. On false, `out` is untouched.
bool ReadColor(const UiNode& node, const char* field, Color& out) {
    const auto* c = node.Field(field);
    if (!c || !c->is_array() || c->size() < 3) return false;
    out = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
           c->size() > 3 ? (*c)[3].get<float>() : 1.0f};
    return true;
}

}  // namespace

bool InEndlessPlay() {
    if (const auto* controller = GameController::InstancePtr())
        if (const auto* task = controller->GetCurrentTask();
            task && task->end == TaskTable::EndRepeat)
            return true;
    // The archive is read only once initialized, so this can be asked earlier.
    return ArchiveManager::Initialized() && ArchiveManager::Archive().levelTraceInfo.endless == 1;
}

int SpinsLeft(const GameController& controller) {
    const auto* task = controller.GetCurrentTask();
    if (!task) return 0;
    const int playing = controller.Step == GameController::Placed ? 1 : 0;
    // With 5 spins and Turn 2 this gives 3, or 2 while marks are placed; it never drops below 0.
    return std::max(0, task->spins - controller.Turn - playing);
}

void BindTurnLabel(UiNode& label, int spinsLeft, double goal) {
    if (!label.Text) return;
    const bool endless = InEndlessPlay();
    label.Text->text =
        StringTable::Format(endless ? EndlessGoalTextId : GoalTextId, spinsLeft, goal);
    ReadColor(label, endless ? "_endlessColor" : "_normalColor", label.Text->color);
}

}  // namespace com::ostrune::fennicrest
