#include "engine/Tween.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {

namespace {

// The flash curves over a unit duration: `count` flashes, each running out from 0 to 1 and
// back, weighted by `period` so they fade (period > 0) or grow (period < 0) over time.
enum class FlashShape { Out, InOut };

float WeightedFlash(float count, float period, int step, float dir, float res) {
    float eased = 0;
    float decimals = 0;
    // Odd flashes weigh with the next step so the back swing is not clamped.
    if (dir > 0 && static_cast<int>(count) % 2 == 0) {
        ++step;
    } else if (dir < 0 && static_cast<int>(count) % 2 != 0) {
        ++step;
    }
    if (period > 0) {
        const float whole = std::trunc(count);
        decimals = count - whole;
        if (std::fmod(whole, 2.0f) > 0) decimals = 1 - decimals;
        decimals = decimals * step / count;
        eased = res * (count - step) / count;
    } else if (period < 0) {
        decimals = -decimals;
        eased = res * step / count;
    }
    res += (eased - res) * period + decimals;
    return res > 1 ? 1 : res;
}

float Flash(FlashShape shape, float t, float count, float period) {
    if (count <= 0) return t;
    const int step = static_cast<int>(std::ceil(t * count));  // 1 .. count
    const float stepLength = 1.0f / count;
    float time = t - stepLength * (step - 1);
    const float dir = step % 2 != 0 ? 1.0f : -1.0f;
    if (dir < 0) time -= stepLength;
    time *= dir;
    float res = 0;
    if (shape == FlashShape::Out) {
        time /= stepLength;
        res = -time * (time - 2);
    } else {
        time /= stepLength * 0.5f;
        if (time < 1) {
            res = 0.5f * time * time;
        } else {
            time -= 1;
            res = -0.5f * (time * (time - 2) - 1);
        }
    }
    return WeightedFlash(count, period, step, dir, res);
}

bool IsFlash(Ease e) {
    return e == Ease::OutFlash || e == Ease::InOutFlash;
}

// The clock of one tween: eased progress now, and whether the time is up. The tweens below
// loop on it inline: GCC 12 destroys a lambda argument of a co_awaited call twice, so no tween
// hands a closure to a child routine.
class EaseTimer {
  public:
    EaseTimer(float seconds, Ease ease, EaseParams p, bool realTime)
        : _seconds(seconds), _ease(ease), _params(p), _realTime(realTime), _start(Now()) {}

    // Durations come as float: a microsecond of slack keeps 0.4f from taking a frame more.
    bool Finished() const { return _seconds <= 0 || Now() - _start >= _seconds - 1e-6; }
    // The end value is exact for the plain curves and the curve's own for the flashes.
    float Progress() const {
        if (Finished()) return IsFlash(_ease) ? Evaluate(_ease, 1, _params) : 1.0f;
        return Evaluate(_ease, static_cast<float>((Now() - _start) / _seconds), _params);
    }

  private:
    double Now() const {
        const Scheduler& clock = Scheduler::Instance();
        return _realTime ? clock.RealTime() : clock.ScaledTime();
    }

    float _seconds;
    Ease _ease;
    EaseParams _params;
    bool _realTime;
    double _start;
};

// A weak reference when the node is shared-owned, so a tween outliving its node stops.
struct NodeRef {
    explicit NodeRef(UiNode& n) : node(&n), weak(n.weak_from_this()), tracked(!weak.expired()) {}
    UiNode* Get() const { return tracked && weak.expired() ? nullptr : node; }
    UiNode* node;
    std::weak_ptr<UiNode> weak;
    bool tracked;
};

Vec2 Lerp(Vec2 a, Vec2 b, float k) {
    return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
}

}  // namespace

float Evaluate(Ease e, float t, EaseParams p) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float s = p.overshootOrAmplitude;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InBack:
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::OutFlash:
            return Flash(FlashShape::Out, t, s, p.period);
        case Ease::InOutFlash:
            return Flash(FlashShape::InOut, t, s, p.period);
    }
    return t;
}

Routine TweenFloat(float from, float to, float seconds, Ease ease, std::function<void(float)> apply,
                   EaseParams p, bool realTime) {
    const EaseTimer timer(seconds, ease, p, realTime);
    while (true) {
        const bool finished = timer.Finished();
        if (apply) apply(from + (to - from) * timer.Progress());
        if (finished) co_return;
        co_await NextFrame{};
    }
}

namespace {
// Moves one Vec2 member of a node (its position or its scale) while the node lives.
Routine TweenNodeVec2(UiNode& n, Vec2 UiNode::*member, Vec2 to, float seconds, Ease ease,
                      EaseParams p) {
    const NodeRef ref(n);
    const Vec2 from = n.*member;
    const EaseTimer timer(seconds, ease, p, false);
    while (UiNode* node = ref.Get()) {
        const bool finished = timer.Finished();
        node->*member = Lerp(from, to, timer.Progress());
        if (finished) co_return;
        co_await NextFrame{};
    }
}
}  // namespace

Routine TweenMove(UiNode& n, Vec2 to, float seconds, Ease ease, EaseParams p) {
    return TweenNodeVec2(n, &UiNode::Position, to, seconds, ease, p);
}

Routine TweenScale(UiNode& n, Vec2 to, float seconds, Ease ease, EaseParams p) {
    return TweenNodeVec2(n, &UiNode::Scale, to, seconds, ease, p);
}

Routine TweenAlpha(UiNode& n, float to, float seconds, Ease ease, bool realTime) {
    const NodeRef ref(n);
    const float from = n.Alpha;
    const EaseTimer timer(seconds, ease, {}, realTime);
    while (UiNode* node = ref.Get()) {
        const bool finished = timer.Finished();
        node->Alpha = from + (to - from) * timer.Progress();
        if (finished) co_return;
        co_await NextFrame{};
    }
}

Routine TweenVolume(int channel, float to, float seconds, Ease ease, bool realTime,
                    IAudioBackend* backend) {
    IAudioBackend* out = backend ? backend : &Audio::Backend();
    const float from = out->ChannelVolume(channel);
    const EaseTimer timer(seconds, ease, {}, realTime);
    while (true) {
        const bool finished = timer.Finished();
        out->SetChannelVolume(channel, from + (to - from) * timer.Progress());
        if (finished) co_return;
        co_await NextFrame{};
    }
}

}  // namespace com::ostrune::fennicrest
