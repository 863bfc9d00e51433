#pragma once
#include "engine/HostPlatform.h"

namespace com::ostrune::fennicrest {

// The platform of the desktop window: SDL's pref folder, addresses opened by the desktop.
class SdlPlatform : public HostPlatform {
  public:
    static SdlPlatform& Instance();

    std::filesystem::path DefaultDataFolder() override;
    std::string VersionText() override;
    bool IsTablet() override;
    void OpenUrl(const std::string& url) override;
};

}  // namespace com::ostrune::fennicrest
