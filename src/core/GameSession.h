#pragma once
#include <memory>

#include "core/Dealer.h"
#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

// The rules-core half of the "main" scene: owns the deck, dealer, board and controller for
// as long as the scene lives and makes them the current instances.
class GameSession {
  public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Opens the scene: builds the run's objects, restores a stored run from the archive,
    // marks the run as in progress and starts the game loop.
    void Start();
    // Builds the objects for a new run with an empty board and a fresh deck; neither loads the
    // archive nor starts the loop (scenarios and tests place their own symbols).
    void StartEmpty();

    GameDeck Deck;
    Dealer DealerObject;
    GameSlot Slot;
    GameController Controller;

  private:
    void InitObjects();
    void BeginRun();
    // The loop; a stored run that fails before its first step is saved again counts as an
    // archive that could not be loaded, and a new run of the level starts in its place.
    Routine ProcessRun(bool resumed);
};

}  // namespace com::ostrune::fennicrest
