/*
 * Scrolls the child named "content" of the owning node along one axis, as a free list or page by
 * page. Each Tick measures the range, follows the pointer, advances the current motion and then
 * moves the content once. A drag turns into a fling on release, and a fling ends at rest or, when
 * paged, in an ease onto a page. `_offset` is the wanted scroll position and `_applied` the part
 * already in the content's Position; they must change together through ApplyOffset. Page changes
 * are reported through OnPageCentered.
 */
#include "engine/ui/UiScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiTransform.h"

namespace com::ostrune::fennicrest {

namespace {

// Fraction of a list's fling speed left after one second.
constexpr float ListDeceleration = 0.135f;
// Pages brake harder: a flick should carry about one page.
constexpr float PageDeceleration = 0.05f;
// Below this speed (units per second) a paged view stops coasting and eases onto a page.
constexpr float SnapSpeed = 500;
// Seconds an overstretched list takes to spring back.
constexpr float Elasticity = 0.1f;
// The window of recent drag frames that gives the speed at the release.
constexpr double VelocityWindow = 0.1;
constexpr float ThumbWidth = 6;
constexpr float ThumbMinLength = 24;

// Critically damped spring towards `target` (exact for any frame length).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower limit keeps a zero smoothTime from dividing by zero.
    const float omega = 2.0f / std::max(0.0001f, smoothTime);
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive frame time, so a long frame
    // can't make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Fast at first, then slowing: at t = 0.5 the move is already 0.875 done.
float EaseOutCubic(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

// Looked up by name on each call, so no pointer goes stale when the child is replaced.
UiNode* UiScroll::Content() const {
    return _owner ? _owner->Find("content") : nullptr;
}

int UiScroll::PageCount() const {
    UiNode* content = Content();
    if (!content) return 0;
    int n = 0;
    // Hidden children are no pages, so page numbers count the active ones only.
    for (const auto& child : content->Children())
        if (child->Active()) ++n;
    return n;
}

float UiScroll::ViewLength(const LocalRect& view) const {
    return axis == Axis::Horizontal ? view.w : view.h;
}

float UiScroll::PageStep() const {
    if (pageSize > 0) return pageSize;
    return _owner ? ViewLength(_owner->LocalBounds()) : 0;
}

float UiScroll::MaxOffset() const {
    if (!_owner) return 0;
    // Three active pages with a step of 400 give 2 * 400 = 800, the offset at which the last page
    // fills the view.
    if (paged) return std::max(0, PageCount() - 1) * PageStep();
    const UiNode* content = Content();
    return content ? MaxOffsetIn(*content, _owner->LocalBounds()) : 0;
}

// Measures how far the children reach past the far edge of the view: right for a horizontal list,
// bottom for a vertical one.
float UiScroll::MaxOffsetIn(const UiNode& content, const LocalRect& view) const {
    const LocalRect contentBounds = BoundsIn(content, view);
    const Affine contentToView = ToParent(content, view);
    const bool horizontal = axis == Axis::Horizontal;
    float low = 0, high = 0;
    bool any = false;
    for (const auto& child : content.Children()) {
        if (!child->Active()) continue;
        const Affine m = contentToView * ToParent(*child, contentBounds);
        const LocalRect r = BoundsIn(*child, contentBounds);
        // All four corners are transformed, because any of them may be the outermost once a child
        // is rotated or flipped.
        const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}),
                                 m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h})};
        for (const Vec2& c : corners) {
            const float v = horizontal ? c.x : c.y;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    if (!any) return 0;
    // Where the children end with the content back at offset 0.
    if (horizontal) return std::max(0.0f, high + _applied - (view.x + view.w));
    // Y points up, so the end of the list is its lowest edge. With the view's bottom at 0, an edge
    // now at -200 and 50 already scrolled, the edge started at -250 and the range is 250.
    return std::max(0.0f, view.y - (low - _applied));
}

// The first active page keeps its own position and sets the start for the rest. From 0 with a step
// of 400, pages stand at 0, 400, 800 across, or 0, -400, -800 down.
void UiScroll::LayoutPages(UiNode& content, float step) const {
    bool first = true;
    float start = 0;
    int i = 0;
    for (const auto& child : content.Children()) {
        if (!child->Active()) continue;
        float& along = axis == Axis::Horizontal ? child->Position.x : child->Position.y;
        if (first) {
            start = along;
            first = false;
        } else {
            along = axis == Axis::Horizontal ? start + i * step : start - i * step;
        }
        ++i;
    }
}

int UiScroll::PageAt(float offset) const {
    const float step = _step > 0 ? _step : PageStep();
    const int count = PageCount();
    if (step <= 0 || count == 0) return 0;
    // Rounds to the nearest page: with a step of 400, offset 500 is page 1 and 620 is page 2.
    return std::clamp(static_cast<int>(std::lround(offset / step)), 0, count - 1);
}

void UiScroll::SetOffset(float offset) {
    // Clamped, so code can't place the view in the overstretched zone that a drag can reach.
    _offset = std::clamp(offset, 0.0f, MaxOffset());
    _motion = Motion::Idle;
    _velocity = 0;
    ApplyOffset();
    FollowOffset();
}

void UiScroll::Wheel(float notches) {
    if (notches == 0 || Dragging()) return;
    // A paged view moves one page per call, however many notches came in.
    if (paged)
        MoveToPage(_page + (notches > 0 ? 1 : -1), true);
    else
        SetOffset(_offset + notches * WheelStep);
}

void UiScroll::ApplyOffset() {
    UiNode* content = Content();
    if (!content) return;
    // Moves the content by the difference only, so the position the layout gave it is kept. Going
    // from 100 to 120 shifts it by 20.
    const float delta = _offset - _applied;
    if (delta == 0) return;
    if (axis == Axis::Horizontal)
        content->Position.x -= delta;
    else
        content->Position.y += delta;
    _applied = _offset;
}

void UiScroll::MoveToPage(int k, bool animated) {
    const int count = PageCount();
    if (count == 0) return;
    k = std::clamp(k, 0, count - 1);
    // Stored as well, because PageAt prefers `_step` and must agree with the positions set here
    // before the next Tick.
    const float step = _step = PageStep();
    if (paged) {
        if (UiNode* content = Content()) LayoutPages(*content, step);
    }
    // Matters for an unpaged list, where the step times `k` may lie beyond the end of the content.
    const float to = std::clamp(k * step, 0.0f, MaxOffset());
    if (animated) {
        // Passes false because SetPage below reports the page; otherwise the callback would run
        // twice.
        StartEase(to, false);
    } else {
        _motion = Motion::Idle;
        _velocity = 0;
        _offset = to;
        ApplyOffset();
    }
    // Reported when the move starts, not when it arrives, and also when `k` is already the current
    // page.
    SetPage(k);
}

void UiScroll::SetPage(int page) {
    const int old = _page;
    // Set before the callback, so a handler that asks for the page sees the new one.
    _page = page;
    if (OnPageCentered) OnPageCentered(page, old);
}

void UiScroll::FollowOffset() {
    if (!paged) return;
    const int page = PageAt(_offset);
    if (page != _page) SetPage(page);
}

float UiScroll::Stretch(float raw) const {
    if (raw >= 0 && raw <= _maxOffset) return raw;
    if (!elastic || _viewLength <= 0) return std::clamp(raw, 0.0f, _maxOffset);
    // With a view length of 400, a raw offset of -100 gives 1 - 1 / 1.1375, about 0.12 of the
    // view, so the content moves only about 48 units past its end.
    const float over = raw < 0 ? raw : raw - _maxOffset;
    // Pulls harder the further it goes, never past one view length.
    const float give = (1 - 1 / (std::abs(over) * 0.55f / _viewLength + 1)) * _viewLength;
    return raw < 0 ? -give : _maxOffset + give;
}

void UiScroll::FollowPointer(double dt) {
    const Input& input = Input::Instance();
    UiNode* grabbing = input.DragScroll();
    const bool horizontal = axis == Axis::Horizontal;
    // A drag this view has not seen yet, still under way (not one that ended while the view
    // was hidden).
    const bool live = input.PointerHeld() || input.PointerReleasedThisFrame();
    // The stored id makes each drag start once; without it the grab point would be reset on every
    // frame.
    if (grabbing == _owner && input.DragId() != _dragId && live) {
        _dragId = input.DragId();
        _motion = Motion::Drag;
        _velocity = 0;
        _grabOffset = _offset;
        _grabPage = _page;
        // Uses where the press began, so movement made before this view took over the drag still
        // counts. Both points are in the owner's space, which the moving content doesn't affect.
        const Vec2 start = _owner->WorldToLocal(input.DragStartPosition());
        _grabPointer = horizontal ? start.x : start.y;
        _dragClock = 0;
        _sampleCount = 0;
        _sampleNext = 0;
        SampleVelocity();
    }
    if (_motion != Motion::Drag) return;
    if (grabbing != _owner || input.DragId() != _dragId) {
        _motion = Motion::Fling;  // taken away (a scene change, a reset)
        return;
    }
    const Vec2 at = _owner->WorldToLocal(input.PointerPosition());
    const float moved = (horizontal ? at.x : at.y) - _grabPointer;
    // Content follows the finger: left or up raises the offset.
    _offset = Stretch(_grabOffset + (horizontal ? -moved : moved));
    _dragClock += dt;
    SampleVelocity();
    // The last position has been applied and sampled by now, so the fling starts with the speed at
    // the release.
    if (!input.PointerHeld()) _motion = Motion::Fling;
}

void UiScroll::SampleVelocity() {
    // A ring buffer: once it is full, the newest sample overwrites the oldest.
    _samples[_sampleNext] = {_dragClock, _offset};
    _sampleNext = (_sampleNext + 1) % static_cast<int>(_samples.size());
    _sampleCount = std::min(_sampleCount + 1, static_cast<int>(_samples.size()));
    // The oldest sample still inside the window (a pointer held still has no speed).
    const Sample* oldest = nullptr;
    for (int i = 0; i < _sampleCount; ++i) {
        const Sample& s = _samples[i];
        if (_dragClock - s.time <= VelocityWindow + 1e-9 && (!oldest || s.time < oldest->time)) {
            oldest = &s;
        }
    }
    const double span = oldest ? _dragClock - oldest->time : 0;
    // Moving 30 units in 0.06 seconds gives 500 units per second. A lone sample spans no time and
    // gives 0.
    _velocity = span > 0 ? static_cast<float>((_offset - oldest->offset) / span) : 0;
}

void UiScroll::StartEase(float to, bool reportPage) {
    _easeFrom = _offset;
    _easeTo = to;
    _easeTime = 0;
    _velocity = 0;
    _motion = Motion::Ease;
    if (paged && reportPage) {
        const int page = PageAt(to);
        if (page != _page) SetPage(page);
    }
}

void UiScroll::StepEase(double dt) {
    _easeTime += dt;
    const float t = static_cast<float>(std::min(1.0, _easeTime / SnapSeconds));
    _offset = _easeFrom + (_easeTo - _easeFrom) * EaseOutCubic(t);
    if (t >= 1) {
        // Lands on the exact target, free of rounding left over from the curve.
        _offset = _easeTo;
        _motion = Motion::Idle;
    }
}

void UiScroll::StepFling(double dt) {
    const float fdt = static_cast<float>(dt);
    const float inside = std::clamp(_offset, 0.0f, _maxOffset);
    if (paged) {
        // The page nearest to where the coasting would come to rest; one flick moves one page.
        const float rest = _offset + _velocity / -std::log(PageDeceleration);
        // At offset 100 and speed 900 the coasting would cover about 900 / 3.0 = 300 more units;
        // with a step of 400 that comes to rest on page 1.
        const int nearest = PageAt(rest);
        const int page = std::clamp(nearest, _grabPage - 1, _grabPage + 1);
        // Eases when the view is overstretched, has become slow, or would pass more than one page
        // from where it was grabbed. Otherwise it coasts on for another frame.
        if (_offset != inside || std::abs(_velocity) < SnapSpeed || page != nearest) {
            StartEase(page * _step);
            return;
        }
        _velocity *= std::pow(PageDeceleration, fdt);
        _offset = Stretch(_offset + _velocity * fdt);
        return;
    }
    if (_offset != inside && elastic) {
        _offset = SmoothDamp(_offset, inside, _velocity, Elasticity, fdt);
        if (std::abs(_offset - inside) < 0.1f) {
            _offset = inside;
            _velocity = 0;
        }
    } else {
        // Raising to the power of the frame time makes the loss of speed the same at any frame
        // rate.
        _velocity *= std::pow(ListDeceleration, fdt);
        if (std::abs(_velocity) < 1) _velocity = 0;
        _offset += _velocity * fdt;
        // Without elasticity the list stops dead at its end. An elastic one may run over, and the
        // spring above takes it back from the next frame.
        if (!elastic && (_offset < 0 || _offset > _maxOffset)) {
            _offset = std::clamp(_offset, 0.0f, _maxOffset);
            _velocity = 0;
        }
    }
    if (_velocity == 0 && _offset >= 0 && _offset <= _maxOffset) _motion = Motion::Idle;
}

void UiScroll::Tick(double realDt) {
    if (_owner) Tick(realDt, _owner->LocalBounds());
}

void UiScroll::Tick(double realDt, const LocalRect& view) {
    UiNode* content = Content();
    if (!content) return;
    // Keeps the time step positive, so the drag clock and eases move forward even on a frame of
    // zero length.
    const double dt = std::max(realDt, 1e-6);
    _view = view;
    _viewLength = ViewLength(view);
    _step = pageSize > 0 ? pageSize : _viewLength;
    if (paged) {
        LayoutPages(*content, _step);
        // The range has to be known before FollowPointer, because Stretch relies on it and on the
        // view length.
        _maxOffset = std::max(0, PageCount() - 1) * _step;
    } else {
        _maxOffset = MaxOffsetIn(*content, view);
    }
    FollowPointer(dt);
    switch (_motion) {
        case Motion::Drag:
            break;
        case Motion::Fling:
            StepFling(dt);
            break;
        case Motion::Ease:
            StepEase(dt);
            break;
        case Motion::Idle:
            if (paged) {
                // Pages come and go: stay on a page that exists.
                const int count = PageCount();
                // If page 4 was showing and three pages remain, this gives page 2.
                const int page = count == 0 ? 0 : std::clamp(_page, 0, count - 1);
                if (page != _page) SetPage(page);
                _offset = page * _step;
            } else {
                // A list that shrank: back inside at once.
                _offset = std::clamp(_offset, 0.0f, _maxOffset);
            }
            break;
    }
    ApplyOffset();
    // Left out during an ease: its page was reported at the start, and following the offset would
    // report the old page again on the way.
    if (_motion == Motion::Drag || _motion == Motion::Fling) FollowOffset();
}

// Works from the sizes stored by the last Tick, and leaves `thumb` untouched when it returns
// false.
bool UiScroll::ScrollBarThumb(LocalRect& thumb) const {
    if (!scrollBar || _maxOffset <= 0.5f || _viewLength <= 0) return false;
    const float length =
        std::max(ThumbMinLength, _viewLength * _viewLength / (_viewLength + _maxOffset));
    // A view of 300 with a range of 300 has a thumb of 150, and at offset 150 it sits 75 along.
    // The clamp keeps it on the track while the list is overstretched.
    const float along = std::clamp(_offset / _maxOffset, 0.0f, 1.0f) * (_viewLength - length);
    if (axis == Axis::Vertical) {
        const float top = _view.y + _view.h - along;
        thumb = {_view.x + _view.w - ThumbWidth - 2, top - length, ThumbWidth, length};
    } else {
        thumb = {_view.x + along, _view.y + 2, length, ThumbWidth};
    }
    return true;
}

}  // namespace com::ostrune::fennicrest
