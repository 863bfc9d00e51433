#pragma once
#include <array>
#include <functional>

#include "engine/ui/TextLayout.h"

namespace com::ostrune::fennicrest {

class UiNode;

// A scroll view on a node: the node's child named "content" moves along one axis inside the
// node's rect, clipped to it. Vertical lists drag and fling and may show a scroll bar; a paged
// view (usually horizontal) snaps to the nearest page centre after a drag or fling. The pages
// are the active children of the content. Driven once a frame from the pointer input; a press
// that moves 10 pixels or more is a drag and presses no button.
//
// Layout: "scroll": {"axis": "horizontal"|"vertical", "paged": bool, "page": step,
//                    "scrollbar": bool, "elastic": bool}
//
// The content keeps the anchored position its layout gives it at offset 0; the view shifts it
// from there (left for horizontal offsets, up for vertical ones). A list's length is where its
// active children end; a paged view places its active pages one step apart along the axis,
// from the first page's position, so pages added at the back just line up.
class UiScroll {
  public:
    enum class Axis { Horizontal, Vertical };
    // Seconds of the eased move to a page (scaled time is not used: scrolling is input).
    static constexpr double SnapSeconds = 0.3;
    // Pointer travel, in logical pixels, from which a press is a drag.
    static constexpr float DragThreshold = 10;
    // How far a list moves for one notch of the mouse wheel, in logical pixels.
    static constexpr float WheelStep = 80;

    Axis axis = Axis::Vertical;
    bool paged = false;
    // Distance between page centres; 0 takes the view's own width (height when vertical).
    float pageSize = 0;
    bool scrollBar = false;
    // Ends stretch under a drag and spring back (true), or stop the content hard (false).
    bool elastic = true;
    // Paged views: called when another page becomes the centred one, (newPos, oldPos).
    std::function<void(int newPos, int oldPos)> OnPageCentered;

    // The node this view belongs to (set by the layout reader and by UiNode::Clone).
    void Attach(UiNode* owner) { _owner = owner; }
    UiNode* Owner() const { return _owner; }
    // The moving child "content", nullptr when the node has none.
    UiNode* Content() const;

    // Paged views: the centred page, the number of pages, and a move to page k (clamped);
    // animated moves ease there, others jump. Both report the new centred page.
    int Page() const { return _page; }
    int PageCount() const;
    void MoveToPage(int k, bool animated);
    void Next() { MoveToPage(_page + 1, true); }
    void Prev() { MoveToPage(_page - 1, true); }
    // Distance between page centres in use (the setting, or the view's length).
    float PageStep() const;

    // A turn of the mouse wheel by `notches` (positive: towards the end): a list moves by
    // WheelStep a notch within its ends, a paged view goes on to the next or previous page.
    void Wheel(float notches);

    // Offset of the content from its start along the axis (0 at the top or the first page).
    float Offset() const { return _offset; }
    void SetOffset(float offset);
    // The largest offset: content length minus view length, at least 0.
    float MaxOffset() const;

    // Once a frame: pointer state from Input, `realDt` unscaled seconds. The frame loop passes
    // the node's own rect, which it knows from its walk.
    void Tick(double realDt);
    void Tick(double realDt, const LocalRect& view);
    bool Dragging() const { return _motion == Motion::Drag; }
    // Still moving by itself (fling, spring or eased move).
    bool Moving() const { return _motion == Motion::Fling || _motion == Motion::Ease; }
    // Offset units per second (positive: towards larger offsets).
    float Velocity() const { return _velocity; }

    // The scroll bar's thumb in the node's local coordinates, as of the last Tick; false when no
    // bar shows (not asked for, or the content fits).
    bool ScrollBarThumb(LocalRect& thumb) const;

  private:
    enum class Motion { Idle, Drag, Fling, Ease };

    void ApplyOffset();
    void SetPage(int page);
    // Sets the centred page from the offset (drags and flings).
    void FollowOffset();
    int PageAt(float offset) const;
    float ViewLength(const LocalRect& view) const;
    float MaxOffsetIn(const UiNode& content, const LocalRect& view) const;
    void LayoutPages(UiNode& content, float step) const;
    void FollowPointer(double dt);
    void StepFling(double dt);
    void StepEase(double dt);
    void StartEase(float to, bool reportPage = true);
    // Where an offset beyond the ends shows: stretched (elastic) or clamped.
    float Stretch(float raw) const;
    // The drag's speed over its last tenth of a second, from the offsets of its recent frames.
    void SampleVelocity();

    UiNode* _owner = nullptr;
    float _offset = 0;
    // The shift last written into the content's position (its layout position is there minus it).
    float _applied = 0;
    int _page = 0;
    Motion _motion = Motion::Idle;
    float _velocity = 0;
    // Of the last Tick: the view's length along the axis, the largest offset, the view rect.
    float _viewLength = 0;
    float _maxOffset = 0;
    float _step = 0;
    LocalRect _view{};
    // The drag being followed (Input's drag number), where it took hold, and on which page.
    int _dragId = 0;
    float _grabOffset = 0, _grabPointer = 0;
    int _grabPage = 0;
    // Recent offsets of the drag (a ring), on the drag's own clock.
    struct Sample {
        double time = 0;
        float offset = 0;
    };
    std::array<Sample, 8> _samples{};
    int _sampleCount = 0, _sampleNext = 0;
    double _dragClock = 0;
    float _easeFrom = 0, _easeTo = 0;
    double _easeTime = 0;
};

}  // namespace com::ostrune::fennicrest
