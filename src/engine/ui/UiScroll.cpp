#include "engine/ui/UiScroll.h"

#include <algorithm>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// First cut: pages and offsets jump; dragging, flinging and easing come with the input work.

UiNode* UiScroll::Content() const {
    return _owner ? _owner->Find("content") : nullptr;
}

int UiScroll::PageCount() const {
    UiNode* content = Content();
    if (!content) return 0;
    int n = 0;
    for (const auto& child : content->Children())
        if (child->Active()) ++n;
    return n;
}

float UiScroll::MaxOffset() const {
    if (paged) return std::max(0, PageCount() - 1) * (pageSize > 0 ? pageSize : 0);
    return 0;
}

void UiScroll::SetOffset(float offset) {
    _offset = std::clamp(offset, 0.0f, MaxOffset());
    ApplyOffset();
}

void UiScroll::ApplyOffset() {
    UiNode* content = Content();
    if (!content) return;
    if (axis == Axis::Horizontal)
        content->Position.x = -_offset;
    else
        content->Position.y = _offset;
}

void UiScroll::MoveToPage(int k, bool animated) {
    const int count = PageCount();
    if (count == 0) return;
    k = std::clamp(k, 0, count - 1);
    _offset = k * pageSize;
    ApplyOffset();
    SetPage(k);
}

void UiScroll::SetPage(int page) {
    const int old = _page;
    _page = page;
    if (OnPageCentered) OnPageCentered(page, old);
}

void UiScroll::Tick(double realDt) {}

}  // namespace com::ostrune::fennicrest
