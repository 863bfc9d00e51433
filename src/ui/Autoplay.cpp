/*
 * Plays the game by pressing the real buttons of whichever panel is showing, reached through each
 * panel's static Instance. Each frame UpdatePopups looks for an open popup, lets the pause run out
 * and hands over to PressPopup, which picks one panel by a fixed priority and makes at most one
 * successful press. UpdateMenu keeps its own timer in the MenuPlan and steps towards the level's
 * card until the run starts or a failure is recorded. Popup waiting time is static, so all callers
 * of UpdatePopups share it.
 */
#include "ui/Autoplay.h"

#include <algorithm>

#include "core/Dealer.h"
#include "engine/Input.h"
#include "ui/PanelChoose.h"
#include "ui/PanelDetail.h"
#include "ui/PanelMenu.h"
#include "ui/PanelMessage.h"
#include "ui/PanelTask.h"
#include "ui/PanelTutorial.h"
#include "ui/PanelWin.h"

namespace com::ostrune::fennicrest {

namespace {

bool Showing(UiNode& root) {
    return root.ActiveInHierarchy();
}

// When PressNode reports false the next choice is tried: revival, then endless play if the options
// allow it, then closing.
bool PressWin(PanelWin& win, const Autoplay::Options& options) {
    if (PressNode(win.RevivalButton())) return true;
    if (options.endless && PressNode(win.EndlessButton())) return true;
    return PressNode(win.CloseButton());
}

// One step of the menu towards the plan's level; false when nothing could be pressed.
bool PressMenu(PanelMenu& menu, Autoplay::MenuPlan& plan) {
    if (!menu.Levels().ActiveInHierarchy()) return PressNode(menu.StartButton());
    const int page = menu.PageOfLevel(plan.level);
    if (page < 0) {
        plan.failure = "level " + std::to_string(plan.level) + " is not in the level table";
        return false;
    }
    // Moves one page per call: with page 2 centred and the level on page 4, next is pressed until
    // page 4 is centred, and only then start.
    if (menu.CentredPage() < page) return PressNode(menu.NextButton());
    if (menu.CentredPage() > page) return PressNode(menu.PrevButton());
    // A missing or unpressable start button is recorded as a failure, after which UpdateMenu
    // leaves this plan alone.
    UiNode* start = menu.Pages()[static_cast<size_t>(page)]->Find("bt");
    if (!start || !PressNode(*start)) {
        plan.failure = "level " + std::to_string(plan.level) + " is locked";
        return false;
    }
    plan.runStarted = true;
    return true;
}

// True while the tutorial waits for the player.
bool TutorialWaits() {
    const PanelTutorial* tutorial = PanelTutorial::Instance;
    return tutorial && (tutorial->WaitingPage() >= 0 || tutorial->WaitingForDetail());
}

// Follows the tutorial's pages: their button, "go on" at the question, and a card's detail when
// asked for one (the fox's card, else the first).
bool PressTutorial(PanelTutorial& tutorial) {
    const int page = tutorial.WaitingPage();
    const char* button = page == 5 ? "bt1" : "bt";
    if (page >= 0) {
        UiNode* bt = tutorial.Page(page).Find(button);
        return bt && PressNode(*bt);
    }
    if (!tutorial.WaitingForDetail() || !PanelChoose::Instance) return false;
    const PanelChoose& choose = *PanelChoose::Instance;
    const DealRequest* request = choose.Request();
    int index = 0;
    if (request && request->options) {
        const auto& ids = *request->options;
        auto it = std::find(ids.begin(), ids.end(), PanelTutorial::FoxId);
        if (it != ids.end()) index = static_cast<int>(it - ids.begin());
    }
    UiNode* card = choose.Card(index);
    return card && PressNode(*card);
}

bool PressChoose(PanelChoose& choose, const Autoplay::Options& options) {
    DealRequest* request = choose.Request();
    if (!request || !choose.WaitingForChoice()) return false;
    HeadlessScreens picker;
    picker.Policy = options.policy;
    // 0 means skipping the offer; any other value is looked up as an option id.
    int pick = picker.PickOption(*request);
    // The tutorial asks for the egg, so that the fox can eat it at the next spin.
    if (const PanelTutorial* tutorial = PanelTutorial::Instance;
        tutorial && tutorial->Step() == 4 && request->options) {
        const auto& ids = *request->options;
        if (std::find(ids.begin(), ids.end(), PanelTutorial::EggId) != ids.end())
            pick = PanelTutorial::EggId;
    }
    if (pick == 0) {
        if (PressNode(choose.IgnoreButton())) return true;
        // A forced offer hides the skip: the first card it is.
        if (request->options && !request->options->empty()) pick = request->options->front();
    }
    if (pick == 0 || !request->options) return false;
    const auto& options_ = *request->options;
    // Cards are indexed by position in the options, so an id found third gives card 2; an id that
    // is not offered presses nothing.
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
    // The first showing panel in this order takes the turn even if its press fails, so the later
    // ones wait. UpdatePopups has to test the same panels, or a popup it misses would never be
    // pressed from there.
    if (TutorialWaits()) return PressTutorial(*PanelTutorial::Instance);
    // The detail the tutorial had opened is read and closed.
    if (auto* detail = PanelDetail::Instance; detail && Showing(detail->Root()))
        return PressNode(detail->CloseButton());
    if (auto* win = PanelWin::Instance; win && Showing(win->Root())) return PressWin(*win, options);
    if (auto* task = PanelTask::Instance; task && Showing(task->Root()))
        return PressNode(task->OkButton());
    if (auto* choose = PanelChoose::Instance; choose && Showing(choose->Root()))
        return PressChoose(*choose, options);
    return false;
}

bool Autoplay::UpdatePopups(double dt, const Options& options) {
    bool open = TutorialWaits() ||
                (PanelDetail::Instance && Showing(PanelDetail::Instance->Root())) ||
                (PanelWin::Instance && Showing(PanelWin::Instance->Root())) ||
                (PanelTask::Instance && Showing(PanelTask::Instance->Root())) ||
                (PanelChoose::Instance && Showing(PanelChoose::Instance->Root()));
    if (!open) {
        // Clears the time spent on the last popup, so the next one to open gets its full pause.
        _waited = 0;
        return false;
    }
    _waited += dt;
    if (_waited < options.pause) return true;
    // A failed press keeps the waited time and is tried again next frame; a successful one starts
    // a new pause. With a pause of 0.5 and frames of 0.25, the second frame presses.
    if (PressPopup(options)) _waited = 0;
    return true;
}

void Autoplay::UpdateMenu(double dt, MenuPlan& plan) {
    PanelMenu* menu = PanelMenu::Instance;
    if (!menu || plan.runStarted || !plan.failure.empty()) return;
    plan.waited += dt;
    if (plan.waited < plan.pause) return;
    // Reset before pressing, so here even a failed press costs a full pause, unlike in
    // UpdatePopups.
    plan.waited = 0;
    // A stored run: the new one replaces it.
    if (auto* message = PanelMessage::Instance; message && Showing(message->YesButton())) {
        PressNode(message->YesButton());
        return;
    }
    PressMenu(*menu, plan);
}

}  // namespace com::ostrune::fennicrest
