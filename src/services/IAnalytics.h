#pragma once
#include <string>
#include <vector>

namespace com::ostrune::fennicrest {

// Analytics events of a run; only identification ever leaves the device.
class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual void OnPageBegin(const std::string& page) {}
    virtual void OnPageEnd(const std::string& page) {}
    virtual void OnLevelBegin() {}
    virtual void OnTaskBegin() {}
    virtual void OnTaskEnd() {}
    virtual void OnRevival() {}
    virtual void OnLevelEnd(const std::string& reason) {}
    virtual void OnUnlockLevel(const std::string& level) {}
    virtual void OnSymbolPick(const std::vector<int>& options, int result) {}
    virtual void OnSymbolPass(const std::vector<int>& options) {}
    // The player's own actions on the play screens and the menu.
    virtual void OnLevelChoose(const std::string& level) {}
    virtual void OnUseRemove(const std::string& name) {}
    virtual void OnUseItem(const std::string& name) {}
    virtual void OnUseReroll() {}
};

// The running game's level statistics: every analytics hook that reports on the level refreshes
// them first. The game controller is the one source while it exists.
class ILevelStatistics {
  public:
    virtual ~ILevelStatistics() = default;
    // Copies the running game into the archive's level statistics.
    virtual void RefreshLevelStatistics() = 0;

    // The current source, nullptr outside the game scene.
    static ILevelStatistics* Current() { return _current; }
    static void SetCurrent(ILevelStatistics* source) { _current = source; }

  private:
    static inline ILevelStatistics* _current = nullptr;
};

}  // namespace com::ostrune::fennicrest
