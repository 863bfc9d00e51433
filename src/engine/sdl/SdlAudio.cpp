/*
 * Plays clips on numbered mixer channels and keeps the volume asked for each channel apart from
 * the device, so it can be set and read while the device is closed. PlayClip stores the volume,
 * opens the device if nobody has tried yet, takes the clip from a cache and only then touches the
 * channel. The mixer gets the stored volume times the music or effect level, so a new level can be
 * applied without losing what was asked for.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace com::ostrune::fennicrest {

namespace {
int MixVolume(float v) {
    // Mix_Volume takes a negative value as a query, so the clamp matters; 0.5 becomes 64 of 128.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::~SdlAudio() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _clips) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::EnsureOpen() {
    // The device gets one attempt: after a failure later calls return false at once and log
    // nothing more.
    if (_tried) return _open;
    _tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::info("No audio device ({}); running silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::info("No audio device ({}); running silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _open = true;
    _channels = Mix_AllocateChannels(16);
    return true;
}

void SdlAudio::EnsureChannel(int ch) {
    if (ch < _channels) return;
    // Doubling keeps rising channel numbers from reallocating each time: with 16 channels, channel
    // 16 asks for max(17, 32) = 32.
    _channels = Mix_AllocateChannels(std::max(ch + 1, _channels * 2));
}

Mix_Chunk* SdlAudio::Clip(const std::string& clip) {
    if (auto it = _clips.find(clip); it != _clips.end()) return it->second;
    const auto path = Audio::ClipPath(clip);
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.string().c_str());
    if (!chunk && _missing.insert(clip).second) {
        spdlog::warn("Audio clip \"{}\" not found or unreadable{}", clip,
                     path.empty() ? "" : std::string(": ") + Mix_GetError());
    }
    // Missing clips are remembered too, so the disk is asked once.
    _clips[clip] = chunk;
    return chunk;
}

void SdlAudio::SetMixLevels(int musicChannel, float music, float effects) {
    _musicChannel = musicChannel;
    _musicLevel = music;
    _effectLevel = effects;
    if (!_open) return;
    // Channels not allocated yet are skipped; PlayClip applies the level when it first uses them.
    for (const auto& [ch, v] : _volumes)
        if (ch < _channels) Mix_Volume(ch, MixVolume(v * Level(ch)));
}

void SdlAudio::PlayClip(const std::string& clip, float volume, bool loop, int channel) {
    if (channel < 0) return;
    _volumes[channel] = volume;
    if (!EnsureOpen()) return;
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return;
    EnsureChannel(channel);
    Mix_Volume(channel, MixVolume(volume * Level(channel)));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudio::SetChannelVolume(int ch, float v) {
    if (ch < 0) return;
    _volumes[ch] = v;
    if (_open && ch < _channels) Mix_Volume(ch, MixVolume(v * Level(ch)));
}

float SdlAudio::ChannelVolume(int ch) const {
    auto it = _volumes.find(ch);
    return it == _volumes.end() ? 1.0f : it->second;
}

void SdlAudio::StopChannel(int ch) {
    if (_open && ch >= 0 && ch < _channels) Mix_HaltChannel(ch);
}

bool SdlAudio::IsPlaying(int ch) const {
    return _open && ch >= 0 && ch < _channels && Mix_Playing(ch) != 0;
}

}  // namespace com::ostrune::fennicrest
