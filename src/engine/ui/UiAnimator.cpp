/*
 * Plays one short keyframe clip at a time and turns it into an offset, a scale and a rotation.
 * SetTrigger picks a clip and rewinds it, Tick moves the time on, and both finish in Sample, which
 * interpolates linearly between the two neighbouring keys. Rest is the clip name without keys.
 */
#include "engine/ui/UiAnimator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace com::ostrune::fennicrest {

namespace {

struct Key {
    float t;  // 0..1 of the clip
    float x, y, scale, rotation;
};

// A cell bobbing up twice, the second hop lower.
constexpr std::array<Key, 5> UpDown{{
    {0.00f, 0, 0, 1, 0},
    {0.25f, 0, 26, 1.05f, 0},
    {0.50f, 0, 0, 1, 0},
    {0.75f, 0, 12, 1.02f, 0},
    {1.00f, 0, 0, 1, 0},
}};

// A quick damped wobble about the pivot.
constexpr std::array<Key, 7> Shake{{
    {0.0f, 0, 0, 1, 0},
    {1 / 6.0f, 0, 0, 1.04f, 14},
    {2 / 6.0f, 0, 0, 1.04f, -14},
    {3 / 6.0f, 0, 0, 1.02f, 9},
    {4 / 6.0f, 0, 0, 1.02f, -9},
    {5 / 6.0f, 0, 0, 1, 4},
    {1.0f, 0, 0, 1, 0},
}};

// One loop around a small circle, swelling a little on the way.
std::array<Key, 13> MakeCircle() {
    std::array<Key, 13> keys{};
    constexpr float radius = 12;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float t = static_cast<float>(i) / (keys.size() - 1);
        const float angle = 2 * std::numbers::pi_v<float> * t;
        // Starts and ends at the rest position: t 0.25 gives the offset (12, 12) and t 0.5 gives
        // (0, 24), where the scale peaks at 1.08.
        keys[i] = {t, radius * std::sin(angle), radius * (1 - std::cos(angle)),
                   1 + 0.08f * std::sin(std::numbers::pi_v<float> * t), 0};
    }
    return keys;
}
const std::array<Key, 13> Circle = MakeCircle();

std::span<const Key> ClipKeys(const std::string& clip) {
    if (clip == "circle") return Circle;
    if (clip == "updown") return UpDown;
    if (clip == "shake") return Shake;
    return {};
}

}  // namespace

void UiAnimator::SetTrigger(std::string_view name) {
    // Unknown names are stored as "idle" because Playing compares with that string alone.
    _clip = ClipKeys(std::string(name)).empty() ? "idle" : std::string(name);
    _time = 0;
    Sample();
}

void UiAnimator::Tick(double dt) {
    if (!Playing()) return;
    _time += dt;
    if (_time >= ClipSeconds) {
        // Time beyond the end is dropped, and Sample then writes the rest pose.
        _clip = "idle";
        _time = 0;
    }
    Sample();
}

void UiAnimator::Sample() {
    const auto keys = ClipKeys(_clip);
    if (keys.empty()) {
        offset = {};
        scale = 1;
        rotation = 0;
        return;
    }
    const float t = static_cast<float>(_time / ClipSeconds);
    // Starting at 1 keeps keys[i - 1] valid. For "updown" at 0.09 s, t is 0.15, k is 0.6 and y is
    // 15.6.
    std::size_t i = 1;
    while (i + 1 < keys.size() && keys[i].t < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.t - a.t;
    const float k = span > 0 ? std::clamp((t - a.t) / span, 0.0f, 1.0f) : 1.0f;
    offset = {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
    scale = a.scale + (b.scale - a.scale) * k;
    rotation = a.rotation + (b.rotation - a.rotation) * k;
}

}  // namespace com::ostrune::fennicrest
