/*
 * Answers questions about the machine from two process-wide settings, the installed platform and
 * the data folder override, each with a fallback. The identifier depends on the data folder, and
 * that on the platform, so a change to either reaches the later answers.
 */
#include "engine/HostPlatform.h"

#include <optional>

#include "engine/DeviceId.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/web/BrowserPlatform.h"

namespace com::ostrune::fennicrest {

namespace {
HostPlatform*& Installed() {
    static HostPlatform* platform = nullptr;
    return platform;
}

std::optional<std::filesystem::path>& DataFolderOverride() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}
}  // namespace

HostPlatform& HostPlatform::Current() {
    if (Installed()) return *Installed();
#ifdef __EMSCRIPTEN__
    static BrowserPlatform platform;
#else
    static HeadlessPlatform platform;
#endif
    return platform;
}

void HostPlatform::Install(HostPlatform* platform) {
    // Only the pointer is kept: the caller owns the platform and must install another, or nullptr,
    // before destroying it.
    Installed() = platform;
}

std::filesystem::path HostPlatform::DataFolder() {
    if (DataFolderOverride()) return *DataFolderOverride();
    return Current().DefaultDataFolder();
}

void HostPlatform::SetDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        DataFolderOverride().reset();
        return;
    }
    std::error_code error;
    // A failure does not stop the override: the folder is set all the same, and the first write
    // into it reports the trouble.
    std::filesystem::create_directories(folder, error);
    DataFolderOverride() = folder;
}

std::string HostPlatform::DeviceIdentifier() {
    // Read once per data folder: a test that moves the folder gets that folder's device.
    static std::filesystem::path folder;
    static std::string id;
    if (id.empty() || folder != DataFolder()) {
        folder = DataFolder();
        id = DeviceId::LoadOrCreate(folder);
    }
    return id;
}

}  // namespace com::ostrune::fennicrest
