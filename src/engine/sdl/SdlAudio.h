#pragma once
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>

#include "engine/Audio.h"

namespace com::ostrune::fennicrest {

// SDL_mixer output. The device opens on the first sound; without one (CI, Xvfb) the game runs
// silent after one info line. Volumes are kept either way, so fades read back what they set.
class SdlAudio : public IAudioBackend {
  public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayClip(const std::string& clip, float volume, bool loop, int channel) override;
    void SetChannelVolume(int ch, float v) override;
    float ChannelVolume(int ch) const override;
    void StopChannel(int ch) override;
    bool IsPlaying(int ch) const override;
    void SetMixLevels(int musicChannel, float music, float effects) override;

  private:
    bool EnsureOpen();
    Mix_Chunk* Clip(const std::string& clip);
    void EnsureChannel(int ch);

    bool _tried = false;
    bool _open = false;
    int _channels = 0;
    std::map<std::string, Mix_Chunk*> _clips;
    std::set<std::string> _missing;
    std::map<int, float> _volumes;
    // The mixer's share of full scale for a volume of 1.
    int _musicChannel = -1;
    float _musicLevel = 1, _effectLevel = 1;
    float Level(int ch) const { return ch == _musicChannel ? _musicLevel : _effectLevel; }
};

}  // namespace com::ostrune::fennicrest
