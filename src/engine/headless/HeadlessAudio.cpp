/*
 * Logs the playback calls and keeps a small state per channel instead of making sound. Nothing
 * ticks: a start stores the end time, and IsPlaying compares it with the clock when asked.
 */
#include "engine/headless/HeadlessAudio.h"

#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {

double HeadlessAudio::Now() const {
    return (_clock ? *_clock : Scheduler::Instance()).RealTime();
}

void HeadlessAudio::PlayClip(const std::string& clip, float volume, bool loop, int channel) {
    _calls.push_back({Call::Kind::Play, clip, volume, loop, channel});
    auto& ch = _channels[channel];
    ch.clip = clip;
    ch.volume = volume;
    ch.loop = loop;
    ch.playing = true;
    auto it = _lengths.find(clip);
    // The length is fixed at the start, so a later SetClipLength does not affect it. Started at 10
    // s, a clip set to 2.5 s ends at 12.5, one without a length at 11.
    ch.endsAt = Now() + (it == _lengths.end() ? 1.0 : it->second);
}

void HeadlessAudio::SetChannelVolume(int ch, float v) {
    _calls.push_back({Call::Kind::Volume, {}, v, false, ch});
    // Creates the channel if needed, so a volume can be set before anything plays; the next
    // PlayClip replaces it.
    _channels[ch].volume = v;
}

float HeadlessAudio::ChannelVolume(int ch) const {
    auto it = _channels.find(ch);
    return it == _channels.end() ? 1.0f : it->second.volume;
}

void HeadlessAudio::StopChannel(int ch) {
    _calls.push_back({Call::Kind::Stop, {}, 0, false, ch});
    auto it = _channels.find(ch);
    if (it != _channels.end()) it->second.playing = false;
}

bool HeadlessAudio::IsPlaying(int ch) const {
    auto it = _channels.find(ch);
    if (it == _channels.end() || !it->second.playing) return false;
    return it->second.loop || Now() < it->second.endsAt;
}

std::vector<std::string> HeadlessAudio::PlayedClips() const {
    std::vector<std::string> clips;
    for (const auto& call : _calls) {
        if (call.kind == Call::Kind::Play) clips.push_back(call.clip);
    }
    return clips;
}

std::string HeadlessAudio::ClipOn(int ch) const {
    // IsPlaying is true only for a known channel, so at() cannot throw here.
    return IsPlaying(ch) ? _channels.at(ch).clip : std::string();
}

}  // namespace com::ostrune::fennicrest
