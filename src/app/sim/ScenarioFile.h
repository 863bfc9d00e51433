#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/SpinScenario.h"

namespace com::ostrune::fennicrest {

// A scenario file of the simulator's "spin" command: a board set up by hand, the number of
// spins, and what the player does between them (items used or switched, marks removed with a
// token, offers rerolled).
struct ScenarioFile {
    // What the player does right before a spin, or (a reroll) on the offer right after it.
    struct Action {
        enum class Kind { Use, Toggle, SpendRemove, SpendReroll };
        Kind kind = Kind::Use;
        int spin = 1;  // 1-based
        int id = 0;    // symbol id; the first instance on the board is meant (none for a reroll)
    };

    static constexpr int MaxSpins = 10000;

    uint64_t seed = 1;
    bool hasSeed = false;
    int spins = 1;
    SpinScenario::Setup setup;
    std::vector<Action> actions;

    // Throws std::runtime_error naming the field for a file that is not a scenario.
    static ScenarioFile Parse(std::string_view text);
    static ScenarioFile FromJson(const nlohmann::ordered_json& j);

    // Throws when the file names a task or symbols the loaded tables do not hold.
    void Check() const;

    // Sets up the scenario's board; throws when a mark's cell is off the board.
    void Start(SpinScenario& scenario) const;

    // Spin `spin` with the actions around it; throws when an action is not one the player
    // could take then (a symbol not on the board, no token left, nothing to reroll).
    void PlaySpin(SpinScenario& scenario, int spin) const;

  private:
    void ApplyActions(SpinScenario& scenario, int spin, bool afterSpin) const;
};

}  // namespace com::ostrune::fennicrest
