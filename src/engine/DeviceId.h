#pragma once
#include <filesystem>
#include <string>

namespace com::ostrune::fennicrest {

// The desktop's stand-in for a phone's device identifier: 32 random hex digits made once and
// kept in `folder`/device-id. Never derived from the hardware, so it tells nothing about the
// machine; a new data folder is a new device.
class DeviceId {
  public:
    static constexpr const char* FileName = "device-id";
    static constexpr size_t Length = 32;

    // The stored identifier, or a new one written there first. A folder that cannot be written
    // still gets an identifier, kept for the process only.
    static std::string LoadOrCreate(const std::filesystem::path& folder);
    static bool IsWellFormed(const std::string& id);
};

}  // namespace com::ostrune::fennicrest
