#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace com::ostrune::fennicrest {

class Scheduler;

// Records every call and simulates playing: a clip sounds for its length in real time of the
// scheduler's clock (1 second unless set), a looping one until stopped.
class HeadlessAudio : public IAudioBackend {
  public:
    struct Call {
        enum class Kind { Play, Volume, Stop } kind;
        std::string clip;
        float volume = 0;
        bool loop = false;
        int channel = 0;
    };

    explicit HeadlessAudio(const Scheduler* clock = nullptr) : _clock(clock) {}

    void PlayClip(const std::string& clip, float volume, bool loop, int channel) override;
    void SetChannelVolume(int ch, float v) override;
    float ChannelVolume(int ch) const override;
    void StopChannel(int ch) override;
    bool IsPlaying(int ch) const override;

    void SetClipLength(const std::string& clip, double seconds) { _lengths[clip] = seconds; }
    const std::vector<Call>& Calls() const { return _calls; }
    // The clips played, in order.
    std::vector<std::string> PlayedClips() const;
    void ClearCalls() { _calls.clear(); }
    // The clip a channel plays now, empty when silent.
    std::string ClipOn(int ch) const;

  private:
    struct Channel {
        std::string clip;
        float volume = 1;
        bool loop = false;
        double endsAt = 0;
        bool playing = false;
    };
    double Now() const;

    const Scheduler* _clock;
    std::map<int, Channel> _channels;
    std::map<std::string, double> _lengths;
    std::vector<Call> _calls;
};

}  // namespace com::ostrune::fennicrest
