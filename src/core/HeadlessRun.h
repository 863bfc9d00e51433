#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ExpertPlayer.h"
#include "core/HeadlessScreens.h"

namespace com::ostrune::fennicrest {

// Plays whole runs without a window: the spin button is pressed whenever the loop waits for
// it and the screens answer at once. The archive lives in a data folder or in memory.
class HeadlessRun {
  public:
    struct Options {
        int level = 1;
        ChoosePolicy policy = ChoosePolicy::First;
        // Endless tasks to play after a won level before stopping (0: end the run at the win).
        int endless = 0;
        // Stop right after this many step saves, as if the application was killed (0: never).
        int stopAfterSteps = 0;
        // Continue the run stored in the archive instead of starting one.
        bool resume = false;
        uint64_t seed = 1;
        std::optional<std::filesystem::path> dataDir;
        // Without a data folder, render the archive's text only when it is read, and once when
        // the run is over, instead of at every step (the simulator never reads it in between).
        bool deferArchiveText = false;
        // Takes the decisions instead of the policy when set (the expert policy makes its own).
        IHeadlessPlayer* player = nullptr;
        LookAhead::Settings lookAhead{};
        // A run that has not ended after this many frames is reported as stuck.
        int maxFrames = 2'000'000;
    };

    struct Result {
        std::string outcome;  // "win", "fail", or "stopped" when killed or stuck
        int level = 0;
        int tasks = 0;  // task goals paid
        int spins = 0;
        double money = 0;
        int marks = 0;  // marks above id 1000 on the board list

        // What the balance report reads.
        struct Payment {
            int task = 0;
            double money = 0;  // the money when the goal was due
            int goal = 0;
        };
        std::vector<int> picks;  // symbols taken from offers, in order
        std::vector<int> owned;  // ids on the board when the run ended, each once, ascending
        std::vector<Payment> payments;
        int revivals = 0;
        std::optional<ExpertPlayer::Actions> expert;
        long decisions = 0;  // the expert's
    };

    // Throws std::runtime_error when a resumed archive holds no run.
    static Result Play(const Options& options);
};

}  // namespace com::ostrune::fennicrest
