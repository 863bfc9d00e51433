/*
 * Keeps the one sound backend of the process and looks up clip files in the assets folder.
 */
#include "engine/Audio.h"

#include "engine/Assets.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessAudio.h"

namespace com::ostrune::fennicrest {

namespace {
std::unique_ptr<IAudioBackend>& Slot() {
    static std::unique_ptr<IAudioBackend> backend;
    return backend;
}
}  // namespace

IAudioBackend& Audio::Backend() {
    auto& slot = Slot();
    // Also makes a new silent backend after SetBackend was given nullptr.
    if (!slot) slot = std::make_unique<HeadlessAudio>(&Scheduler::Instance());
    return *slot;
}

void Audio::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    // Destroys the former backend, so references taken from Backend() earlier must not be used
    // again.
    Slot() = std::move(backend);
}

std::filesystem::path Audio::ClipPath(const std::string& clip) {
    for (const char* ext : {".wav", ".ogg"}) {
        auto path = AssetsDir() / "Audio" / (clip + ext);
        std::error_code error;
        if (std::filesystem::exists(path, error)) return path;
    }
    return {};
}

}  // namespace com::ostrune::fennicrest
