/*
 * Plays music on one backend channel and effects on a pool of channels that grows when all are
 * busy. The music volume has several writers: a lowering effect halves it, a fade moves it, and
 * RestoreBGM, polled by a routine and called before each effect, brings it back. They all go
 * through SetMusicSourceVolume, which keeps _musicVolume in step with the backend. Initialize
 * starts the polling, without which lowered music would rise only at the next effect, fade or
 * settings change.
 */
#include "services/AudioManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/Audio.h"
#include "engine/Preferences.h"
#include "engine/Tween.h"
#include "engine/ui/UiLayout.h"
#include "services/ButtonSound.h"

namespace com::ostrune::fennicrest {

namespace {

constexpr const char* ResourceName = "AudioManager";

std::unique_ptr<AudioManager>& Slot() {
    static std::unique_ptr<AudioManager> manager;
    return manager;
}

bool IsOn(const char* key) {
    // A setting never stored reads as 1, so sound and music start switched on; a stored value
    // other than 1 means off.
    return Preferences::Instance().GetInt(key, 1) == 1;
}

}  // namespace

AudioManager& AudioManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<AudioManager>();
    return *slot;
}

void AudioManager::Reset() {
    Slot().reset();
}

AudioManager::AudioManager() {
    // Filled before the layout loads, so a load that throws still leaves a clip for each id.
    _stackClips = {
        {StackClipID::Error, "error"}, {StackClipID::Win, "win"}, {StackClipID::Loose, "lose"}};
    try {
        UiNodePtr resource = LoadLayout(LayoutPath(ResourceName));
        if (const auto* f = resource->Field("_srcMusic"); f && f->is_number_integer())
            _srcMusic = f->get<int>();
        if (const auto* f = resource->Field("_effectTemplate"); f && f->is_number_integer())
            _template.audio = f->get<int>();
        if (const auto* f = resource->Field("_stackClips"); f && f->is_array()) {
            _stackClips.clear();
            for (const auto& e : *f)
                _stackClips.push_back({static_cast<StackClipID>(e.at("id").get<int>()),
                                       e.at("clip").get<std::string>()});
        }
    } catch (const std::exception& e) {
        spdlog::warn("Audio Manager resource unreadable ({}); the built-in clips are used",
                     e.what());
    }
    // Above both channels in use, so a copied source never shares one of them: template 1 and
    // music 0 give 2.
    _nextChannel = std::max(_template.audio, _srcMusic) + 1;
}

AudioManager::~AudioManager() {
    _fade.StopAll();
    _restore.StopAll();
}

bool AudioManager::SoundsOn() const {
    return IsOn("SoundsOn");
}

void AudioManager::SetSoundsOn(bool on) {
    Preferences::Instance().SetInt("SoundsOn", on ? 1 : 0);
}

bool AudioManager::MusicOn() const {
    return IsOn("MusicOn");
}

void AudioManager::SetMusicOn(bool on) {
    Preferences::Instance().SetInt("MusicOn", on ? 1 : 0);
}

void AudioManager::Initialize() {
    // A repeated Initialize finds the template here and does not add it twice.
    bool templateInPool = std::any_of(_soundPool.begin(), _soundPool.end(), [&](const PoolItem& p) {
        return p.audio == _template.audio;
    });
    if (!templateInPool) _soundPool.insert(_soundPool.begin(), _template);
    Audio::Backend().SetMixLevels(_srcMusic, MusicMixLevel, EffectMixLevel);
    ApplySettings();
    if (!RestoreRunning()) {
        _restore.StopAll();
        _restore.Start(ProcessRestoreBGM(), "AudioManager.ProcessRestoreBGM");
    }
    // From here on every button of every screen clicks.
    ButtonClicks::Instance().Start();
    _initialized = true;
}

bool AudioManager::RestoreRunning() const {
    return _restore.Count() > 0;
}

Routine AudioManager::ProcessRestoreBGM() {
    for (;;) {
        RestoreBGM();
        co_await WaitSeconds{RestoreInterval};
    }
}

void AudioManager::SetMusicSourceVolume(float v) {
    _musicVolume = v;
    Audio::Backend().SetChannelVolume(_srcMusic, v);
}

void AudioManager::ApplySettings() {
    // A fade still under way would carry the music back to the volume it started for: the new
    // track starts now, at the volume of the switches.
    if (_fade.Count() > 0) {
        _fade.StopAll();
        // The names differ when the fade was stopped before its halfway StartMusic; without this
        // the asked track would not begin, and PlayMusic would ignore a repeated request for it.
        if (_startedMusic != _playingMusic) StartMusic(_playingMusic);
    }
    SetMusicSourceVolume(MusicVolume());
    auto& backend = Audio::Backend();
    float volume = EffectVolume();
    // Copies made later by TakeFreeItem take this volume too.
    _template.volume = volume;
    for (auto& item : _soundPool) {
        item.volume = volume;
        backend.SetChannelVolume(item.audio, volume);
    }
}

bool AudioManager::IsMusicPlaying() const {
    return Audio::Backend().IsPlaying(_srcMusic);
}

void AudioManager::RestoreBGM() {
    auto& backend = Audio::Backend();
    // The flag outlives the effect, so only an item that is still playing holds the music down.
    for (const auto& item : _soundPool)
        if (item.lowBGM && backend.IsPlaying(item.audio)) return;
    SetMusicSourceVolume(MusicVolume());
}

AudioManager::PoolItem& AudioManager::TakeFreeItem() {
    auto& backend = Audio::Backend();
    for (auto& item : _soundPool)
        if (!backend.IsPlaying(item.audio)) return item;
    // Every source is busy: one more, with the template's current volume.
    PoolItem copy = _template;
    copy.audio = _nextChannel++;
    copy.lowBGM = false;
    _soundPool.push_back(copy);
    // The reference lasts only until the pool next grows, so the caller uses it at once.
    return _soundPool.back();
}

void AudioManager::PlaySound(const std::string& clip, bool lowerBGM) {
    if (clip.empty()) return;
    RestoreBGM();
    PoolItem& item = TakeFreeItem();
    // Overwrites what the channel's previous effect left, or a plain click could hold the music
    // down.
    item.lowBGM = lowerBGM;
    Audio::Backend().PlayClip(clip, item.volume, false, item.audio);
    if (lowerBGM) SetMusicSourceVolume(LoweredMusicVolume());
}

void AudioManager::PlayStackSound(StackClipID id, bool lowerBGM) {
    for (const auto& s : _stackClips)
        if (s.id == id) {
            PlaySound(s.clip, lowerBGM);
            return;
        }
}

void AudioManager::StartMusic(const std::string& clip) {
    _startedMusic = clip;
    Audio::Backend().PlayClip(clip, _musicVolume, _musicLoop, _srcMusic);
}

void AudioManager::PlayMusic(const std::string& clip, bool loop, bool atonce) {
    _musicLoop = loop;
    if (clip.empty() || clip == _playingMusic) return;
    // Recorded before the fade, so the same request made during it returns above instead of
    // starting over.
    _playingMusic = clip;
    // A newer track wins over a change still fading.
    _fade.StopAll();
    if (atonce) {
        StartMusic(clip);
        return;
    }
    _fade.Start(ProcessSwitchMusic(clip, MusicVolume()), "AudioManager.ProcessSwitchMusic");
}

// Takes the clip by value because the coroutine outlives the call that passed the string.
Routine AudioManager::ProcessSwitchMusic(std::string clip, float volume) {
    // Each tween bound before it is awaited (see engine/Tween.h).
    auto apply = [this](float v) { SetMusicSourceVolume(v); };
    // With the music at 1 and a volume of 1, this falls to 0.2 in one second and the rise below
    // takes another; with music off the volume is 0, and so is the fall's length.
    auto down = TweenFloat(_musicVolume, FadeOutShare * volume, volume, Ease::Linear, apply);
    co_await std::move(down);
    StartMusic(clip);
    auto up = TweenFloat(_musicVolume, volume, static_cast<float>(FadeInTime), Ease::Linear, apply);
    co_await std::move(up);
}

}  // namespace com::ostrune::fennicrest
