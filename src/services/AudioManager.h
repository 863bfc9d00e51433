#pragma once
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"

namespace com::ostrune::fennicrest {

// The one owner of all sound: a music source and a growing pool of effect sources on the audio
// backend's channels. Applies the stored on/off settings, lowers the music while a marked effect
// plays and cross-fades between music tracks. Fades and waits run on scaled time.
class AudioManager {
  public:
    enum class StackClipID { Error = 0, Win = 1, Loose = 2 };

    // One effect source (a backend channel) and whether it holds the music down while it plays.
    struct PoolItem {
        int audio = 1;  // channel
        float volume = 1;
        bool lowBGM = false;
    };
    struct StackClip {
        StackClipID id = StackClipID::Error;
        std::string clip;
    };

    static constexpr double RestoreInterval = 2;
    static constexpr float LoweredShare = 0.5f;
    // The mixer's output at volume 1, as shares of full scale: the music, with a few effects
    // over it (a spin's coins overlap), stays below full scale, where it clipped.
    static constexpr float MusicMixLevel = 0.45f;
    static constexpr float EffectMixLevel = 0.5f;
    // A track change fades to this share of the volume over as many seconds as the volume...
    static constexpr float FadeOutShare = 0.2f;
    // ...and back up over this many seconds.
    static constexpr double FadeInTime = 1;

    // Built on first use from the resource "System/Audio Manager"
    // (assets/Layouts/AudioManager.json); lives for the whole process.
    static AudioManager& Instance();
    // Tests: drops the instance so the next use builds a fresh one.
    static void Reset();

    // Once, from the start-up flow: the template's source joins the pool, the settings apply and
    // the music-restore routine starts. Calling it again restarts a stopped restore routine.
    void Initialize();
    bool Initialized() const { return _initialized; }

    bool SoundsOn() const;
    void SetSoundsOn(bool on);
    bool MusicOn() const;
    void SetMusicOn(bool on);
    float MusicVolume() const { return MusicOn() ? 1.0f : 0.0f; }
    float EffectVolume() const { return SoundsOn() ? 1.0f : 0.0f; }
    float LoweredMusicVolume() const { return MusicOn() ? LoweredShare : 0.0f; }
    // Settings written since take effect here (the options panel calls it after a toggle).
    void ApplySettings();

    bool IsMusicPlaying() const;
    void PlaySound(const std::string& clip, bool lowerBGM);
    void PlayStackSound(StackClipID id, bool lowerBGM);
    void PlayMusic(const std::string& clip, bool loop, bool atonce);
    // Back to the music volume unless a lowering effect still plays.
    void RestoreBGM();

    int MusicChannel() const { return _srcMusic; }
    float MusicSourceVolume() const { return _musicVolume; }
    bool MusicLoop() const { return _musicLoop; }
    const std::string& PlayingMusic() const { return _playingMusic; }
    const std::vector<PoolItem>& SoundPool() const { return _soundPool; }
    const std::vector<StackClip>& StackClips() const { return _stackClips; }
    bool RestoreRunning() const;

    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

  private:
    Routine ProcessRestoreBGM();
    Routine ProcessSwitchMusic(std::string clip, float volume);
    void SetMusicSourceVolume(float v);
    void StartMusic(const std::string& clip);
    PoolItem& TakeFreeItem();

    // The effect template: its own channel is the first pool member, copies take the next ones.
    PoolItem _template;
    int _srcMusic = 0;
    float _musicVolume = 1;
    bool _musicLoop = true;
    std::vector<StackClip> _stackClips;
    std::string _playingMusic;
    // The clip last started on the music source (a fade starts the asked one half-way).
    std::string _startedMusic;
    std::vector<PoolItem> _soundPool;
    int _nextChannel = 2;
    bool _initialized = false;
    RoutineGroup _restore;
    RoutineGroup _fade;
};

}  // namespace com::ostrune::fennicrest
