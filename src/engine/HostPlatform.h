#pragma once
#include <filesystem>
#include <string>

namespace com::ostrune::fennicrest {

// What the process knows of the machine it runs on: the data folder, the device, the version
// text, opening an address. The window installs the SDL one; without a window (the simulator,
// tests, fuzzing) the headless one answers, in a page the browser's.
class HostPlatform {
  public:
    virtual ~HostPlatform() = default;
    // The folder the game keeps its data in when no option names one.
    virtual std::filesystem::path DefaultDataFolder() = 0;
    virtual std::string VersionText() = 0;
    virtual bool IsTablet() = 0;
    virtual void OpenUrl(const std::string& url) = 0;

    static HostPlatform& Current();
    // nullptr goes back to the one of the build (headless, or the browser's).
    static void Install(HostPlatform* platform);

    // The persistent data folder (archive, preferences), with the options' override; made when
    // missing.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(const std::filesystem::path& folder);
    static std::string DeviceIdentifier();
};

}  // namespace com::ostrune::fennicrest
