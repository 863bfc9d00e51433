#pragma once

namespace com::ostrune::fennicrest {

class IJsonSerializer;

// The running game as the archive needs it. The rules core implements it (core/ArchivedGame),
// so the archive stores and restores a run without knowing its rules.
class IArchivedGame {
  public:
    virtual ~IArchivedGame() = default;
    // The run in play, stored as the archive's "game" member. Outside the game scene there is
    // none: a stored run is then kept as it stands and not read.
    virtual IJsonSerializer* RunInPlay() = 0;
    // The archive is reset while it holds a run: that level ends ("exit").
    virtual void OnStoredRunAbandoned() = 0;

    // nullptr until the core installs its implementation: then there is never a run in play.
    static IArchivedGame* Current() { return _current; }
    static void SetCurrent(IArchivedGame* game) { _current = game; }

  private:
    static inline IArchivedGame* _current = nullptr;
};

}  // namespace com::ostrune::fennicrest
