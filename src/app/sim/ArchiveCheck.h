#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace com::ostrune::fennicrest {

// Loads an archive text as the game would: the start-up load, then, for a stored run, the
// resume into a real session (deck, board, dealer and controller) on headless screens, played
// up to the first step the loop saves. Needs the tables loaded; leaves no archive behind.
struct ArchiveCheck {
    // "loaded", "other-version", "fresh" (nothing usable), or "run-lost" (the levels and the
    // book load, the stored run cannot be played).
    std::string result;
    // Why, naming the field, when the result is not "loaded".
    std::string error;
    nlohmann::ordered_json report;

    // `spins`: spins to play after the resume (the fuzz target plays one).
    static ArchiveCheck Run(const std::string& text, int spins = 0);
    bool Ok() const { return result == "loaded"; }
};

}  // namespace com::ostrune::fennicrest
