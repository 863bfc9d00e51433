#include "ui/Autoplay.h"

#include <algorithm>

#include "core/Dealer.h"
#include "engine/Input.h"
#include "ui/PanelChoose.h"
#include "ui/PanelTask.h"
#include "ui/PanelWin.h"

namespace com::ostrune::fennicrest {

namespace {

bool Showing(UiNode& root) {
    return root.ActiveInHierarchy();
}

bool PressWin(PanelWin& win, const Autoplay::Options& options) {
    if (PressNode(win.RevivalButton())) return true;
    if (options.endless && PressNode(win.EndlessButton())) return true;
    return PressNode(win.CloseButton());
}

bool PressChoose(PanelChoose& choose, const Autoplay::Options& options) {
    DealRequest* request = choose.Request();
    if (!request || !choose.WaitingForChoice()) return false;
    HeadlessScreens picker;
    picker.Policy = options.policy;
    int pick = picker.PickOption(*request);
    if (pick == 0) {
        if (PressNode(choose.IgnoreButton())) return true;
        // A forced offer hides the skip: the first card it is.
        if (request->options && !request->options->empty()) pick = request->options->front();
    }
    if (pick == 0 || !request->options) return false;
    const auto& options_ = *request->options;
    auto it = std::find(options_.begin(), options_.end(), pick);
    if (it == options_.end()) return false;
    UiNode* card = choose.Card(static_cast<int>(it - options_.begin()));
    if (!card) return false;
    for (const char* button : {"bt1", "bt2"})
        if (UiNode* bt = card->Find(button); bt && PressNode(*bt)) return true;
    return false;
}

}  // namespace

bool Autoplay::PressPopup(const Options& options) {
    if (auto* win = PanelWin::Instance; win && Showing(win->Root())) return PressWin(*win, options);
    if (auto* task = PanelTask::Instance; task && Showing(task->Root()))
        return PressNode(task->OkButton());
    if (auto* choose = PanelChoose::Instance; choose && Showing(choose->Root()))
        return PressChoose(*choose, options);
    return false;
}

bool Autoplay::UpdatePopups(double dt, const Options& options) {
    bool open = (PanelWin::Instance && Showing(PanelWin::Instance->Root())) ||
                (PanelTask::Instance && Showing(PanelTask::Instance->Root())) ||
                (PanelChoose::Instance && Showing(PanelChoose::Instance->Root()));
    if (!open) {
        _waited = 0;
        return false;
    }
    _waited += dt;
    if (_waited < options.pause) return true;
    if (PressPopup(options)) _waited = 0;
    return true;
}

}  // namespace com::ostrune::fennicrest
