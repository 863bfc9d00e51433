#pragma once
#include "engine/HostPlatform.h"

namespace com::ostrune::fennicrest {

// The platform in a page: the data folder is the one the page's storage script mounts on
// IndexedDB (storage.pre.js); an address opens in a new tab.
class BrowserPlatform : public HostPlatform {
  public:
    std::filesystem::path DefaultDataFolder() override;
    std::string VersionText() override;
    bool IsTablet() override;
    void OpenUrl(const std::string& url) override;
};

}  // namespace com::ostrune::fennicrest
