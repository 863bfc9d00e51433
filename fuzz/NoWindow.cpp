// The fuzz build's platform: the data folder is the temporary one, so a loader under test never
// touches the player's.
#include "engine/HostPlatform.h"
#include "engine/headless/HeadlessPlatform.h"

namespace com::ostrune::fennicrest {
namespace {

class FuzzPlatform : public HeadlessPlatform {
  public:
    std::filesystem::path DefaultDataFolder() override {
        return std::filesystem::temp_directory_path();
    }
    std::string VersionText() override { return "fuzz"; }
};

// Installed before any target's first input: this object is linked into every target.
const bool installed = [] {
    static FuzzPlatform platform;
    HostPlatform::Install(&platform);
    return true;
}();

}  // namespace
}  // namespace com::ostrune::fennicrest
