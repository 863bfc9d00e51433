#pragma once
#include <functional>

#include "engine/Routine.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

class IAudioBackend;

// Tweens are routines on the scheduler: start them on a RoutineGroup, or co_await them one after
// another for a sequence; a delay is `co_await WaitSeconds{s}`. Each applies its start value at
// once and its end value exactly on the last frame.
// With GCC 12 never co_await a call that takes a lambda: `co_await TweenFloat(0, 1, t, e,
// [&](float v) {...})` destroys the closure twice. Bind it first:
// `auto tween = TweenFloat(...); co_await std::move(tween);`
enum class Ease { Linear, OutFlash, InOutFlash, InBack, OutBack };
// Back: overshoot. Flash: overshootOrAmplitude = number of flashes, period in -1..1 (1 damps
// them fully by the end).
struct EaseParams {
    float overshootOrAmplitude = 1.70158f;
    float period = 0;
};

// The eased progress for t in 0..1 (DOTween's curves). Out-flash with an even flash count ends on
// 0 (the start value): the column bounce of the reels.
float Evaluate(Ease e, float t, EaseParams p = {});

Routine TweenFloat(float from, float to, float seconds, Ease ease, std::function<void(float)> apply,
                   EaseParams p = {}, bool realTime = false);
// A node tween ends early, quietly, when its node is destroyed (for nodes held by shared_ptr).
Routine TweenMove(UiNode& n, Vec2 to, float seconds, Ease ease, EaseParams p = {});
Routine TweenScale(UiNode& n, Vec2 to, float seconds, Ease ease, EaseParams p = {});
Routine TweenAlpha(UiNode& n, float to, float seconds, Ease ease, bool realTime = false);
// A channel's volume from its current value; on Audio::Backend() when no backend is given.
Routine TweenVolume(int channel, float to, float seconds, Ease ease = Ease::Linear,
                    bool realTime = false, IAudioBackend* backend = nullptr);

}  // namespace com::ostrune::fennicrest
