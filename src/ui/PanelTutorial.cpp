/*
 * Runs a scripted first game over overlay pages, driven by one step number that is also stored in
 * the preferences. Init chooses the starting step; afterwards each hook compares _step with its
 * own, shows or fades its page and moves the step on, so the hooks have to come in script order. A
 * page ends either through its own button, in WaitButton, or through an action on the screen
 * below, after which the next hook fades it. ShowPage sets the texts and aims shade, ring and
 * arrow once, at the place the target has at that moment.
 */
#include "ui/PanelTutorial.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "core/Dealer.h"
#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "data/Extensions.h"
#include "data/StringTable.h"
#include "engine/Preferences.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "save/ArchiveManager.h"
#include "ui/CollectionPanel.h"
#include "ui/PanelChoose.h"
#include "ui/PanelDetail.h"
#include "ui/PanelSlotMachine.h"

namespace com::ostrune::fennicrest {

namespace {

// Which label of which page shows which text of the string table (ids 100 to 119).
struct PageText {
    int page;
    // Searched from the page's own node; BindTexts skips a path the layout lacks.
    const char* path;
    int textId;
};
constexpr PageText kPageTexts[] = {
    {0, "box/text", 100}, {0, "bt/text", 101},  {1, "box/text", 102},  {2, "box/text", 103},
    {2, "bt/text", 104},  {3, "box/text", 105}, {4, "box/text", 106},  {4, "bt/text", 107},
    {5, "box/text", 108}, {5, "bt1/text", 109}, {5, "bt2/text", 110},  {6, "box/text", 111},
    {7, "box/text", 112}, {7, "bt/text", 113},  {8, "box/text", 114},  {8, "bt/text", 115},
    {9, "box/text", 116}, {9, "bt/text", 117},  {10, "box/text", 118}, {10, "bt/text", 119},
};
// The goal lesson names the goal of the task on show.
constexpr int kGoalTextId = 114;

// The buttons of the pages that wait for one, and the pages whose backdrop lets presses through.
constexpr const char* kButtonPages[PanelTutorial::PageCount][2] = {
    {"bt", nullptr}, {nullptr, nullptr}, {"bt", nullptr},    {nullptr, nullptr},
    {"bt", nullptr}, {"bt1", "bt2"},     {nullptr, nullptr}, {"bt", nullptr},
    {"bt", nullptr}, {"bt", nullptr},    {"bt", nullptr},
};
// The constructor insists on an image "img" for these, because SetPressThrough switches that
// image's raycastTarget.
constexpr int kPressThroughPages[] = {1, 3, 6};

// Space between a highlight and what it frames, and between the arrow and the highlight.
constexpr float kRingPad = 14;
// Counted from the edge of the target's rectangle: where a rectangular ring frames the same
// target, its padding takes 14 of the 62 and 48 remain.
constexpr float kArrowGap = 62;
// The arrow nods towards its target and back.
constexpr float kBobDistance = 14;
// Seconds for one whole nod, out and back.
constexpr double kBobPeriod = 0.9;

// The constructor runs this for every name in kButtonPages, so a missing button fails at
// construction and not when the script reaches its page.
UiButton& ButtonOf(UiNode& page, const char* name) {
    UiNode* node = page.Find(name);
    if (!node || !node->Button)
        throw std::runtime_error("layout PanelTutorial: page " + page.Name + " needs a button \"" +
                                 name + "\"");
    return *node->Button;
}

// The smallest rectangle around both, including any gap between them: {0, 0, 10, 10} and {20, 5,
// 10, 10} give {0, 0, 30, 15}.
UiNode::Rect Union(const UiNode::Rect& a, const UiNode::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The card of an offered symbol on the choose panel.
UiNode* CardOf(int dataId) {
    const PanelChoose* choose = PanelChoose::Instance;
    const DealRequest* request = choose ? choose->Request() : nullptr;
    if (!request || !request->options) return nullptr;
    const auto& options = *request->options;
    auto it = std::find(options.begin(), options.end(), dataId);
    if (it == options.end()) return nullptr;
    // Relies on the cards standing in the order of the options: with options {1001, 1004, 1002},
    // id 1004 gives Card(1).
    return choose->Card(static_cast<int>(it - options.begin()));
}

// Turns a null node into an empty optional, so TargetOf can pass on failed lookups and PointAt
// sees them as no target.
std::optional<UiNode::Rect> RectOf(const UiNode* node) {
    if (!node) return std::nullopt;
    return node->WorldRect();
}

// The cells where the forced placement put the fox and the egg.
std::optional<UiNode::Rect> PlacedPair() {
    const PanelSlotMachine* slots = PanelSlotMachine::Instance;
    if (!slots) return std::nullopt;
    std::optional<UiNode::Rect> area;
    for (const auto& slot : slots->Slots()) {
        if (!slot.symbol || !slot.transf || !slot.symbol->active) continue;
        const auto& s = *slot.symbol;
        // Matched by cell and not by DataID: whatever active symbol stands there is framed, even
        // if SwitchPosition found nothing to move.
        const bool fox = s.x == PanelTutorial::FoxX && s.y == PanelTutorial::FoxY;
        const bool egg = s.x == PanelTutorial::EggX && s.y == PanelTutorial::EggY;
        if (!fox && !egg) continue;
        const auto rect = slot.transf->WorldRect();
        area = area ? Union(*area, rect) : rect;
    }
    return area;
}

// The dim backdrop of a page that points at something leaves that thing lit: four pieces
// around the hole; with no hole the bottom piece covers the page.
constexpr const char* kShadePieces[] = {"bottom", "top", "left", "right"};

// Bottom and top span the full width while left and right fill only the height of the hole, so no
// two pieces overlap and dim twice. For a shade of 100 by 200 and a hole from (20, 60) to (50,
// 90), bottom is 100 by 60, top 100 by 110, left 20 by 30 and right 50 by 30.
void FitShade(UiNode& page, const std::optional<UiNode::Rect>& hole) {
    UiNode* shade = page.Find("shade");
    if (!shade) return;
    const Vec2 size = shade->RectSize();
    // Shade coordinates from its bottom-left corner.
    auto local = [&](float x, float y) {
        const Vec2 p = shade->WorldToLocal({x, y});
        // WorldToLocal measures from the pivot; adding the pivot's share of the size moves the
        // origin to the corner.
        return Vec2{p.x + shade->Pivot.x * size.x, p.y + shade->Pivot.y * size.y};
    };
    float x0 = 0, x1 = 0, y0 = size.y, y1 = size.y;  // no hole: the bottom piece covers it all
    if (hole) {
        const Vec2 a = local(hole->x, hole->y), b = local(hole->x + hole->w, hole->y + hole->h);
        // Clamping cuts a hole that reaches past the shade at its edge, so no piece gets a
        // negative size.
        x0 = std::clamp(std::min(a.x, b.x), 0.0f, size.x);
        x1 = std::clamp(std::max(a.x, b.x), 0.0f, size.x);
        y0 = std::clamp(std::min(a.y, b.y), 0.0f, size.y);
        y1 = std::clamp(std::max(a.y, b.y), 0.0f, size.y);
    }
    // Same order as kShadePieces, since the loop pairs them by index. The constructor has checked
    // that each piece exists, so Find is dereferenced directly.
    const UiNode::Rect pieces[] = {{0, 0, size.x, y0},
                                   {0, y1, size.x, size.y - y1},
                                   {0, y0, x0, y1 - y0},
                                   {x1, y0, size.x - x1, y1 - y0}};
    for (int i = 0; i < 4; ++i) {
        UiNode& piece = *shade->Find(kShadePieces[i]);
        // With anchors and pivot in the bottom-left corner, Position is the piece's own corner in
        // shade coordinates.
        piece.AnchorMin = piece.AnchorMax = piece.Pivot = Vec2{0, 0};
        piece.Position = {pieces[i].x, pieces[i].y};
        piece.Size = {pieces[i].w, pieces[i].h};
    }
}

// Also false while there is no GameDeck, in which case Init leaves the tutorial off.
bool TablesHoldScript() {
    const GameDeck* deck = GameDeck::InstancePtr();
    if (!deck) return false;
    return std::all_of(PanelTutorial::ScriptSymbols.begin(), PanelTutorial::ScriptSymbols.end(),
                       [deck](int id) { return deck->GetPrototype(id) != nullptr; });
}

}  // namespace

// Checks the layout before it sets Instance: a missing page, button, image or shade piece throws,
// and the other methods then use these nodes without checking again.
PanelTutorial::PanelTutorial(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    for (const auto& path : settings.Strings("_steps")) {
        UiNode* page = root.Find(path);
        if (!page) throw std::runtime_error("layout PanelTutorial: no page \"" + path + "\"");
        _steps.push_back(page);
    }
    // The order of _steps gives the page numbers, and the per-page arrays hold exactly PageCount
    // entries, so any other count is refused.
    if (_steps.size() != PageCount)
        throw std::runtime_error("layout PanelTutorial: _steps needs " + std::to_string(PageCount) +
                                 " pages");
    for (int i = 0; i < PageCount; ++i)
        for (const char* name : kButtonPages[i])
            if (name) ButtonOf(*_steps[i], name);
    for (int i : kPressThroughPages) {
        UiNode* img = _steps[i]->Find("img");
        if (!img || !img->Image)
            throw std::runtime_error("layout PanelTutorial: page " + _steps[i]->Name +
                                     " needs an image \"img\"");
    }
    for (UiNode* page : _steps)
        if (UiNode* shade = page->Find("shade"))
            for (const char* name : kShadePieces)
                if (!shade->Find(name))
                    throw std::runtime_error("layout PanelTutorial: " + page->Name +
                                             "/shade needs a piece \"" + name + "\"");
    auto clicks = settings.Strings("_click");
    std::string click = clicks.empty() ? "click" : clicks.front();
    // Unlike a missing page, a listed button that is not in the layout is passed over and just
    // gets no sound.
    for (const auto& path : settings.Strings("_clickButtons"))
        if (UiNode* button = root.Find(path))
            _clickSounds.push_back(std::make_unique<ButtonSound>(*button, click));
    // Recorded before any page is shown, because PointAt and ProcessBob overwrite the arrow's
    // position and rotation.
    for (int i = 0; i < PageCount; ++i)
        if (UiNode* arrow = _steps[i]->Find("arrow"))
            _arrowHome[i] = ArrowSpot{arrow->Position, arrow->Rotation};
    Instance = this;

    // What the panel does when it first becomes active.
    _root->Position = Vec2{0, 0};
    for (UiNode* page : _steps) page->SetActive(false);
}

// The running fades and nods refer to nodes and to this panel, so they stop first. Instance is
// cleared only by the panel it points to.
PanelTutorial::~PanelTutorial() {
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

// A player with nothing stored starts at step 1, but only on a fresh run. With step 4 stored, task
// 101 at turn 1 resumes at 4, while turn 3 or a fresh run ends the script.
void PanelTutorial::Init(int task, int turn, int step) {
    auto& prefs = Preferences::Instance();
    const bool fresh = turn == 0 && step == 0 && task == TutorialTask;
    const int seen = prefs.GetInt(PreferenceKey, 0);
    const int stopped = prefs.GetInt(StepKey, 0);
    // SetStep stores Finished as 0, so a completed tutorial falls outside this range and stays
    // off.
    const bool inProgress = seen != 0 && stopped >= 1 && stopped <= StepLastPage;
    if (seen != 0 && !inProgress) return;
    if (seen == 0 && !fresh) return;
    if (!TablesHoldScript()) {
        spdlog::warn("The tutorial needs symbols 1001 to 1004 in the tables; it does not run");
        return;
    }
    if (seen == 0) {
        // Written through at once: the welcome is shown once per player.
        prefs.SetInt(PreferenceKey, 1);
        prefs.SetInt(LessonsKey, AllLessons);
        SetStep(1);
        return;
    }
    // A game stopped during the tutorial: the stored run comes back to its page. A new run,
    // or one gone past the script's turns, drops it (before the first page nothing happened,
    // so that run is the same as a new one).
    if (fresh && stopped == 1) {
        SetStep(1);
    } else if (!fresh && task == TutorialTask && turn <= LastScriptTurn) {
        // Set directly, as the preference already holds this value. The flag lets ProcessStep1 and
        // ProcessStep3 show their second page again, although the step is already 2 or 4 and not 1
        // or 3.
        _step = stopped;
        _resumed = true;
        spdlog::info("Tutorial resumed at step {}", stopped);
    } else {
        SetStep(Finished);
    }
}

void PanelTutorial::SetStep(int step) {
    _step = step;
    // In memory the script stays at 100, while the stored 0 tells the next Init that nothing is in
    // progress.
    Preferences::Instance().SetInt(StepKey, step == Finished ? 0 : step);
}

Routine PanelTutorial::ProcessStep1() {
    co_await ProcessSpinLessons();
    // Read and cleared together, so the return to page 1 happens once.
    const bool resumed = std::exchange(_resumed, false);
    if (_step == 2 && resumed) {
        co_await ProcessPressThroughPage(1);
        co_return;
    }
    if (_step != 1) co_return;
    Routine page = ProcessConfirmPage(0, true);
    co_await std::move(page);
    // Page 1 is still up when this routine ends; ProcessStep2 fades it out.
    ShowPage(1);
    co_await FadeIn(1);
    // The spin button below must take the press.
    SetPressThrough(1, true);
    SetStep(2);
}

// Leaves _step as it is, already 2 or 4, and leaves the page up for ProcessStep2 or ProcessSetp4
// to fade.
Routine PanelTutorial::ProcessPressThroughPage(int index) {
    ShowPage(index);
    co_await FadeIn(index);
    SetPressThrough(index, true);
}

Routine PanelTutorial::ProcessStep2() {
    if (_step != 2) co_return;
    // The image takes presses again before the fade starts, so a second press during the fade does
    // not go through it.
    SetPressThrough(1, false);
    co_await FadeOut(1);
    SetStep(3);
}

// The offer is stored as shown: a game stopped on it comes back with the script's options.
void PanelTutorial::OnStep3SetOptions(const std::function<void()>& setter) {
    if (_step != 3 || !setter) return;
    setter();
    ArchiveManager::Save();
}

// The counterpart of OnStep3SetOptions for the offer after the forced placement. At any other step
// the setter is not run and nothing is saved here.
void PanelTutorial::OnStep6SetOptions(const std::function<void()>& setter) {
    if (_step != 6 || !setter) return;
    setter();
    ArchiveManager::Save();
}

Routine PanelTutorial::ProcessStep3() {
    co_await ProcessOfferLessons();
    const bool resumed = std::exchange(_resumed, false);
    if (_step == 4 && resumed) {
        co_await ProcessPressThroughPage(3);
        co_return;
    }
    if (_step != 3) co_return;
    // ProcessStep2 only faded page 1; its node is still active until here.
    HidePage(1);
    Routine page = ProcessConfirmPage(2, true);
    co_await std::move(page);
    ShowPage(3);
    co_await FadeIn(3);
    // The cards below must take the pick.
    SetPressThrough(3, true);
    SetStep(4);
}

Routine PanelTutorial::ProcessSetp4() {
    if (_step != 4) co_return;
    SetPressThrough(3, false);
    co_await FadeOut(3);
    HidePage(3);
    // Set after the fade, so OnStep5SetXY and ProcessStep5 do nothing until this routine has run
    // to its end.
    SetStep(5);
}

// Has to run before ProcessStep5, whose page frames these cells, and leaves the step for that
// routine to advance. If the egg stands on the fox's cell, the first call swaps it away and the
// second still brings it to (1, 2).
void PanelTutorial::OnStep5SetXY() {
    if (_step != 5) return;
    SwitchPosition(FoxId, FoxX, FoxY);
    SwitchPosition(EggId, EggX, EggY);
}

Routine PanelTutorial::ProcessStep5() {
    if (_step != 5) co_return;
    // Stays active, faded out, until the next offer replaces it.
    Routine page = ProcessConfirmPage(4, false);
    co_await std::move(page);
    SetStep(6);
}

Routine PanelTutorial::ProcessStep6() {
    if (_step == StepOpenDetail || _step == StepLastPage) {
        // Only a stopped game comes back here: to page 6 or 7.
        _resumed = false;
        Routine rest = ProcessOpenDetailPages();
        co_await std::move(rest);
        co_return;
    }
    if (_step != 6) co_return;
    HidePage(4);
    ShowPage(5);
    co_await FadeIn(5);
    auto answer = std::make_shared<CallbackYieldT<int>>();
    Routine wait = WaitButton(5, {"bt1", "bt2"}, answer);
    co_await std::move(wait);
    co_await FadeOut(5);
    HidePage(5);
    // The result is the index in the list given to WaitButton: 0 for "bt1", which goes on, and 1
    // for "bt2", which ends the script.
    if (answer->Result == 1) {
        SetStep(Finished);
        co_return;
    }
    // Stored before the page appears, so a game stopped there returns to page 6 and not to the
    // question.
    SetStep(StepOpenDetail);
    Routine rest = ProcessOpenDetailPages();
    co_await std::move(rest);
}

// Entered at StepLastPage, it skips page 6 and goes straight to the wait for the detail to close.
Routine PanelTutorial::ProcessOpenDetailPages() {
    if (_step == StepOpenDetail) {
        ShowPage(6);
        co_await FadeIn(6);
        SetPressThrough(6, true);
        auto opened = std::make_shared<CallbackYield>();
        // The member lets OnStep7OpenDetail reach the wait, and the local copy keeps it alive
        // meanwhile. The reset afterwards turns later calls of that hook into no-ops.
        _waitOpenDetail = opened;
        co_await opened;
        _waitOpenDetail.reset();
        // The detail now covers the card: the frame and arrow would point into it while fading.
        ShowHighlight(6, false);
        SetPressThrough(6, false);
        co_await FadeOut(6);
        HidePage(6);
        SetStep(StepLastPage);
    }
    // The last page would cover the detail it has just asked for: it waits until it is read.
    while (PanelDetail::Instance && PanelDetail::Instance->Showing()) co_await NextFrame{};
    Routine last = ProcessConfirmPage(7, true);
    co_await std::move(last);
    SetStep(Finished);
}

bool PanelTutorial::LessonDue(Lesson lesson) const {
    // Never in the middle of the script.
    if (_step != 0 && _step != Finished) return false;
    // A player who never started the tutorial has no stored mask; the default 0 means no lesson is
    // due.
    return (Preferences::Instance().GetInt(LessonsKey, 0) & lesson) != 0;
}

Routine PanelTutorial::ProcessLesson(Lesson lesson, int page) {
    // Cleared first: a game stopped on the page does not show it again.
    auto& prefs = Preferences::Instance();
    // Clears one bit and keeps the rest: from 7, showing LessonTokens (2) leaves 5, so the goal
    // and item lessons remain due.
    prefs.SetInt(LessonsKey, prefs.GetInt(LessonsKey, 0) & ~lesson);
    Routine shown = ProcessConfirmPage(page, true);
    co_await std::move(shown);
}

Routine PanelTutorial::ProcessSpinLessons() {
    const GameController* controller = GameController::InstancePtr();
    if (!controller) co_return;
    if (LessonDue(LessonTokens) && (controller->TokenRemove > 0 || controller->TokenReroll > 0))
        co_await ProcessLesson(LessonTokens, TokenPage);
    // Both lessons can fall on the same spin; the goal page then follows once the token page is
    // confirmed.
    const TaskTable::Data* task = controller->GetCurrentTask();
    // One spin is left: a task of 6 spins qualifies at Turn 5.
    if (LessonDue(LessonGoal) && task && task->spins - controller->Turn == 1)
        co_await ProcessLesson(LessonGoal, GoalPage);
}

Routine PanelTutorial::ProcessOfferLessons() {
    const PanelChoose* choose = PanelChoose::Instance;
    const DealRequest* request = choose ? choose->Request() : nullptr;
    // Without an open request nothing is shown and the bit stays set for a later item offer.
    if (request && request->symbolType == SymbolType::Item && LessonDue(LessonItems))
        co_await ProcessLesson(LessonItems, ItemPage);
}

// The button gets its handler only after the fade in, so an earlier press does not count. With
// hideAfter false the node stays active at alpha 0.
Routine PanelTutorial::ProcessConfirmPage(int index, bool hideAfter) {
    ShowPage(index);
    co_await FadeIn(index);
    auto ok = std::make_shared<CallbackYieldT<int>>();
    Routine wait = WaitButton(index, {"bt"}, ok);
    co_await std::move(wait);
    co_await FadeOut(index);
    if (hideAfter) HidePage(index);
}

// Goes by the pending wait and not by _step: at step 7 page 6 may still be fading in, and a detail
// opened then is not counted.
void PanelTutorial::OnStep7OpenDetail() {
    if (_waitOpenDetail) _waitOpenDetail->Finish();
}

void PanelTutorial::SwitchPosition(int dataId, int x, int y) {
    GameSlot* slot = GameSlot::InstancePtr();
    if (!slot) return;
    // Only marks the placement has put on a cell: one left off the board keeps stale cells.
    auto placed = [](const SymbolPtr& s) { return s && s->active && s->IsMark(); };
    auto& symbols = slot->Symbols;
    auto s = std::find_if(symbols.begin(), symbols.end(),
                          [&](const SymbolPtr& p) { return placed(p) && p->DataID == dataId; });
    if (s == symbols.end()) {
        spdlog::info("Tutorial: no symbol {} on the board to place on ({}, {})", dataId, x, y);
        return;
    }
    Symbol& mover = **s;
    if (mover.x == x && mover.y == y) return;
    // Cells are known only through the marks on them, so a cell without a placed mark cannot be a
    // target.
    auto o = std::find_if(symbols.begin(), symbols.end(),
                          [&](const SymbolPtr& p) { return placed(p) && p->x == x && p->y == y; });
    if (o == symbols.end()) {
        spdlog::info("Tutorial: no cell ({}, {}) on the board for symbol {}", x, y, dataId);
        return;
    }
    Symbol& other = **o;
    // Swapped, not overwritten, so no two marks share a cell: a fox on (3, 1) sent to (0, 2)
    // leaves the mark from there on (3, 1).
    other.x = mover.x;
    other.y = mover.y;
    mover.x = x;
    mover.y = y;
}

bool PanelTutorial::Showing(int index) const {
    const UiNode& page = Page(index);
    // The alpha matters because some pages stay active after their fade, such as page 1 after
    // ProcessStep2.
    return page.ActiveInHierarchy() && page.Alpha > 0;
}

void PanelTutorial::ShowHighlight(int index, bool on) {
    for (const char* name : {"ring", "arrow"})
        if (UiNode* node = Page(index).Find(name)) node->SetActive(on);
    // Without a frame there is nothing to leave lit, so the hole is closed. Switching on leaves
    // the hole to PointAt.
    if (!on) FitShade(Page(index), std::nullopt);
}

// Does not touch the alpha, which still has the value of the last fade; callers follow with
// FadeIn, which starts from 0.
void PanelTutorial::ShowPage(int index) {
    UiNode& page = Page(index);
    page.SetActive(true);
    spdlog::info("Tutorial page {} shown", index);
    ShowHighlight(index, true);
    BindTexts();
    PointAt(index);
}

void PanelTutorial::HidePage(int index) {
    UiNode& page = Page(index);
    // Stopped before the arrow goes home, or the next nod would overwrite the restored position.
    _bob[index].Stop();
    if (UiNode* arrow = page.Find("arrow"); arrow && _arrowHome[index]) {
        arrow->Position = _arrowHome[index]->position;
        arrow->Rotation = _arrowHome[index]->rotation;
    }
    page.SetActive(false);
}

// The page's alpha multiplies into every graphic on it, so fading the page fades them all.
Routine PanelTutorial::FadeIn(int index) {
    UiNode& page = Page(index);
    // A fade still running on this page would write the same alpha as the new one.
    _fade[index].Stop();
    page.Alpha = 0;
    _fade[index] =
        _routines.Start(TweenAlpha(page, 1, FadeSeconds, Ease::Linear, true), "tutorial fade in");
    // Waits on its own timer and not on the tween, so stopping the tween does not hold up the
    // script.
    co_await WaitSeconds{FadeSeconds};
}

// Leaves the node active; hiding it is up to the caller.
Routine PanelTutorial::FadeOut(int index) {
    UiNode& page = Page(index);
    _fade[index].Stop();
    _fade[index] =
        _routines.Start(TweenAlpha(page, 0, FadeSeconds, Ease::Linear, true), "tutorial fade out");
    co_await WaitSeconds{FadeSeconds};
}

// The names and the answer are taken by value, so the coroutine keeps them through the wait even
// when the caller passed a temporary list.
Routine PanelTutorial::WaitButton(int index, std::vector<std::string> names,
                                  std::shared_ptr<CallbackYieldT<int>> answer) {
    UiNode& page = Page(index);
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        ButtonOf(page, names[i].c_str()).AddHandler([answer, i] { answer->Finish(i); });
    // Set once the handlers are in place, so WaitingPage never names a page that cannot be
    // answered yet.
    _waitingPage = index;
    co_await answer;
    _waitingPage = -1;
    // Otherwise the next wait on this page would add its handlers to the old ones, which still
    // finish this answer.
    for (const auto& name : names) ButtonOf(page, name.c_str()).ClearHandlers();
}

void PanelTutorial::SetPressThrough(int index, bool through) {
    if (UiNode* img = Page(index).Find("img"); img && img->Image)
        img->Image->raycastTarget = !through;
}

// Sets the texts of all pages on each ShowPage, which keeps the goal text in line with the current
// task; without a task it shows 0.
void PanelTutorial::BindTexts() {
    const GameController* controller = GameController::InstancePtr();
    const TaskTable::Data* task = controller ? controller->GetCurrentTask() : nullptr;
    for (const auto& t : kPageTexts) {
        UiNode* node = _steps[t.page]->Find(t.path);
        if (!node) continue;
        const std::string text = t.textId == kGoalTextId
                                     ? StringTable::Format(t.textId, task ? task->goal : 0)
                                     : StringTable::Get(t.textId);
        // A rich label takes the decoded markup and comes first; a plain one gets the string as it
        // is.
        if (node->Rich)
            node->Rich->markup = Extensions::DecodeSymbolString(text);
        else if (node->Text)
            node->Text->text = text;
    }
}

PanelTutorial::Pointer PanelTutorial::TargetOf(int index) const {
    switch (index) {
        case 1: {
            const PanelSlotMachine* slots = PanelSlotMachine::Instance;
            auto spin = RectOf(slots ? &slots->SpinButton() : nullptr);
            return {spin, spin, From::Above};
        }
        case 3: {
            // The card is framed; the arrow points up at its pick button.
            UiNode* card = CardOf(EggId);
            return {RectOf(card), RectOf(card ? card->Find("bt1") : nullptr), From::Below};
        }
        case 4: {
            auto pair = PlacedPair();
            return {pair, pair, From::Above};
        }
        case 6: {
            // The arrow points at the picture to tap from the side: above the card it would
            // cover the offer's line of spins and goal.
            UiNode* card = CardOf(FoxId);
            return {RectOf(card), RectOf(card ? card->Find("icon") : nullptr), From::Right};
        }
        default:
            // Both rectangles stay empty: PointAt then closes the hole, leaves the ring alone and
            // lets the arrow nod at its layout spot.
            return {};
    }
}

void PanelTutorial::PointAt(int index) {
    UiNode& page = Page(index);
    const Pointer target = TargetOf(index);
    auto localCenter = [&page](const UiNode::Rect& r) {
        return page.WorldToLocal({r.x + r.w / 2, r.y + r.h / 2});
    };
    if (UiNode* ring = page.Find("ring"); ring && target.ring) {
        ring->Position = localCenter(*target.ring);
        // A target of 200 by 100 gives a frame of 228 by 128, or 228 by 228 for the circle.
        Vec2 size{target.ring->w + 2 * kRingPad, target.ring->h + 2 * kRingPad};
        // A round glow stays round.
        if (ring->Image && ring->Image->sprite == "circle")
            size.x = size.y = std::max(size.x, size.y);
        ring->Size = size;
    }
    // The hole is what the frame surrounds, so the frame's rounded corners hide its square ones.
    FitShade(page, target.ring);
    UiNode* arrow = page.Find("arrow");
    if (!arrow) return;
    // Starts from the recorded spot, since the arrow's present position may be partway through a
    // nod.
    Vec2 base = _arrowHome[index] ? _arrowHome[index]->position : arrow->Position;
    if (target.arrow) {
        const Vec2 center = localCenter(*target.arrow);
        // Half the target plus the gap, from its center: a target 60 high puts the arrow 92 above
        // or below.
        const float up = target.arrow->h / 2 + kArrowGap, right = target.arrow->w / 2 + kArrowGap;
        // Rotation 0 points right, so -90 points down, 90 up and 180 left, each towards the
        // target.
        switch (target.from) {
            case From::Above:
                arrow->Rotation = -90;
                base = {center.x, center.y + up};
                break;
            case From::Below:
                arrow->Rotation = 90;
                base = {center.x, center.y - up};
                break;
            case From::Right:
                arrow->Rotation = 180;
                base = {center.x + right, center.y};
                break;
        }
    }
    arrow->Position = base;
    // Two nods on one arrow would both write its position every frame.
    _bob[index].Stop();
    _bob[index] = _routines.Start(ProcessBob(*arrow, base), "tutorial arrow");
}

// Never ends by itself; HidePage, the next PointAt or the destructor stops it.
Routine PanelTutorial::ProcessBob(UiNode& arrow, Vec2 base) {
    const float angle = arrow.Rotation * std::numbers::pi_v<float> / 180;
    // A unit vector along the arrow's direction, so adding to the base moves it towards the
    // target: -90 degrees gives (0, -1).
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    const double start = Scheduler::Instance().RealTime();
    while (true) {
        const double t = Scheduler::Instance().RealTime() - start;
        // Runs smoothly from 0 to 14 and back: 0 at the start, 14 after 0.45 seconds, 0 again
        // after 0.9.
        const float nod =
            kBobDistance *
            static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / kBobPeriod));
        arrow.Position = {base.x + dir.x * nod, base.y + dir.y * nod};
        co_await NextFrame{};
    }
}

}  // namespace com::ostrune::fennicrest
