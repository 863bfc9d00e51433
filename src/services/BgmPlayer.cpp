/*
 * Hands one track after another to the audio manager, from a routine that only the first
 * activation starts.
 */
#include "services/BgmPlayer.h"

#include "engine/Random.h"
#include "services/AudioManager.h"

namespace com::ostrune::fennicrest {

void BgmPlayer::OnEnable() {
    if (_started) return;
    _started = true;
    // With no tracks the remainder in ProcessPlay would divide by zero.
    if (_bgms.empty()) return;
    _routines.Start(ProcessPlay(), "BgmPlayer.ProcessPlay");
}

Routine BgmPlayer::ProcessPlay() {
    const int count = static_cast<int>(_bgms.size());
    int index = EngineRandom::Instance().Range(0, count);
    for (;;) {
        // The remainder wraps the growing index: from 2 with three tracks, it plays 2, 0, 1.
        AudioManager::Instance().PlayMusic(_bgms[index % count], true, false);
        index += 1;
        co_await WaitSeconds{TrackSeconds};
    }
}

}  // namespace com::ostrune::fennicrest
