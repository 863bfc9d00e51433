#pragma once
#include <functional>

namespace com::ostrune::fennicrest {

class UiNode;

// A scroll view on a node: the node's child named "content" moves along one axis inside the
// node's rect, clipped to it. Vertical lists drag and fling and may show a scroll bar; a paged
// view (usually horizontal) snaps to the nearest page centre after a drag or fling. The pages
// are the active children of the content. Driven once a frame from the pointer input; a press
// that moves 10 pixels or more is a drag and presses no button.
//
// Layout: "scroll": {"axis": "horizontal"|"vertical", "paged": bool, "page": step,
//                    "scrollbar": bool}
class UiScroll {
  public:
    enum class Axis { Horizontal, Vertical };
    // Seconds of the eased move to a page (scaled time is not used: scrolling is input).
    static constexpr double SnapSeconds = 0.3;
    // Pointer travel, in logical pixels, from which a press is a drag.
    static constexpr float DragThreshold = 10;

    Axis axis = Axis::Vertical;
    bool paged = false;
    // Distance between page centres; 0 takes the view's own width (height when vertical).
    float pageSize = 0;
    bool scrollBar = false;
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

    // Offset of the content from its start along the axis (0 at the top or the first page).
    float Offset() const { return _offset; }
    void SetOffset(float offset);
    // The largest offset: content length minus view length, at least 0.
    float MaxOffset() const;

    // Once a frame: pointer state from Input, `realDt` unscaled seconds.
    void Tick(double realDt);
    bool Dragging() const { return _dragging; }

  private:
    void ApplyOffset();
    void SetPage(int page);

    UiNode* _owner = nullptr;
    float _offset = 0;
    int _page = 0;
    bool _dragging = false;
};

}  // namespace com::ostrune::fennicrest
