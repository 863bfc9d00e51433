#pragma once
#include "save/IArchivedGame.h"

namespace com::ostrune::fennicrest {

// The archive's view of the rules: the run in play is the game controller of the session.
class ArchivedGame final : public IArchivedGame {
  public:
    // Makes it the archive's game. Runs once at start-up already; a session calls it too, which
    // also keeps this file in every program that plays.
    static void Install();

    IJsonSerializer* RunInPlay() override;
    void OnStoredRunAbandoned() override;
};

}  // namespace com::ostrune::fennicrest
