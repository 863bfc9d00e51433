#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace com::ostrune::fennicrest {

// Sound output by channel. Clips by name from assets/Audio/<name>.wav (or .ogg).
class IAudioBackend {
  public:
    virtual ~IAudioBackend() = default;
    // Plays on `channel` (>= 0), replacing what it played; a missing clip is logged once.
    virtual void PlayClip(const std::string& clip, float volume, bool loop, int channel) = 0;
    virtual void SetChannelVolume(int ch, float v) = 0;
    virtual float ChannelVolume(int ch) const = 0;
    virtual void StopChannel(int ch) = 0;
    virtual bool IsPlaying(int ch) const = 0;
    // What the mixer makes of a volume of 1: the music channel's and every other channel's
    // share of full scale. Volumes stay as set; the output is scaled, so that the music and
    // a few effects at once stay below full scale instead of clipping.
    virtual void SetMixLevels(int musicChannel, float music, float effects) {}
};

// The process-wide backend: silent (a headless recorder) until the window installs its own.
class Audio {
  public:
    static IAudioBackend& Backend();
    static void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // The clip's file, .wav before .ogg; empty when neither exists.
    static std::filesystem::path ClipPath(const std::string& clip);
};

}  // namespace com::ostrune::fennicrest
