#pragma once
#include "engine/HostPlatform.h"

namespace com::ostrune::fennicrest {

// The platform without a window: the data folder where SDL's pref folder is on Linux
// ($XDG_DATA_HOME or ~/.local/share, then ostrune/fennicrest), so the simulator and the window
// share it; no address is opened.
class HeadlessPlatform : public HostPlatform {
  public:
    std::filesystem::path DefaultDataFolder() override;
    std::string VersionText() override;
    bool IsTablet() override;
    void OpenUrl(const std::string& url) override;
};

}  // namespace com::ostrune::fennicrest
