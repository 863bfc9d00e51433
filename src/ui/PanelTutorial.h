#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayScreens.h"
#include "engine/CallbackYield.h"
#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/RoutineHandle.h"
#include "engine/ui/UiNode.h"
#include "services/ButtonSound.h"

namespace com::ostrune::fennicrest {

// The guided first run: eight overlay pages shown at fixed points of the game loop and the
// choose panel. It fixes the first two offers and puts the fox next to an egg at the second
// spin. Every hook does nothing unless the script is at its step, so callers never ask
// whether a tutorial runs. Three more pages (lessons) explain the goal, the tokens and items
// the first time each matters, once per player who started the tutorial.
class PanelTutorial : public IPanelTutorial {
  public:
    static constexpr int ScriptPages = 8;
    static constexpr int GoalPage = 8, TokenPage = 9, ItemPage = 10;
    static constexpr int PageCount = 11;
    static constexpr int TutorialTask = 101;
    // Steps past the question: waiting for a card's detail (page 6), then the last page (7).
    static constexpr int StepOpenDetail = 7, StepLastPage = 8;
    static constexpr int Finished = 100;
    static constexpr const char* PreferenceKey = "Tutorial";
    // The step a stopped game comes back to (0: none in progress).
    static constexpr const char* StepKey = "TutorialStep";
    // Lessons not yet shown, one bit each.
    static constexpr const char* LessonsKey = "TutorialLessons";
    enum Lesson { LessonGoal = 1, LessonTokens = 2, LessonItems = 4, AllLessons = 7 };
    // A stored run past this turn of the first task no longer fits a stopped tutorial.
    static constexpr int LastScriptTurn = 2;
    // Pages fade in and out over real time; the script waits as long in scaled time.
    static constexpr float FadeSeconds = 0.4f;
    // The forced placement of the second spin.
    static constexpr int FoxId = 1003;
    static constexpr int EggId = 1004;
    static constexpr int FoxX = 0, FoxY = 2;
    static constexpr int EggX = 1, EggY = 2;
    // What the script offers and places; a table without them cannot run it.
    static constexpr std::array<int, 4> ScriptSymbols{1001, 1002, 1003, 1004};

    static inline PanelTutorial* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelTutorial(UiNode& root);
    ~PanelTutorial() override;
    PanelTutorial(const PanelTutorial&) = delete;
    PanelTutorial& operator=(const PanelTutorial&) = delete;

    // The game loop's hooks.
    void Init(int task, int turn, int step) override;
    Routine ProcessStep1() override;
    Routine ProcessStep2() override;
    void OnStep5SetXY() override;
    Routine ProcessStep5() override;
    // The choose panel's hooks.
    void OnStep3SetOptions(const std::function<void()>& setter);
    void OnStep6SetOptions(const std::function<void()>& setter);
    Routine ProcessStep3();
    Routine ProcessStep6();
    Routine ProcessSetp4();
    void OnStep7OpenDetail();

    // Puts the first placed mark of `dataId` on cell (x, y), swapping it with the mark there.
    // Does nothing (logged) when either is missing.
    static void SwitchPosition(int dataId, int x, int y);

    int Step() const { return _step; }
    UiNode& Root() const { return *_root; }
    UiNode& Page(int index) const { return *_steps.at(index); }
    // The page whose buttons the script waits for, -1 when none.
    int WaitingPage() const { return _waitingPage; }
    // True while the script waits for a card's detail to be opened (page 6).
    bool WaitingForDetail() const { return _waitOpenDetail && _waitOpenDetail->KeepWaiting(); }
    // True while a page is on screen (active and not faded out).
    bool Showing(int index) const;

  private:
    // Moves the script on; a step in progress is stored so that a restart comes back to it.
    void SetStep(int step);
    // The lessons due before a spin (the goal at a task's last spin, the tokens once held) and
    // at an offer (items at the first item offer); each is shown once.
    Routine ProcessSpinLessons();
    Routine ProcessOfferLessons();
    bool LessonDue(Lesson lesson) const;
    Routine ProcessLesson(Lesson lesson, int page);
    // Shows page 1 or 3 again for a game stopped while it waited for the press below it.
    Routine ProcessPressThroughPage(int index);
    // Page 6 until a card's detail is opened, then page 7 once it is closed.
    Routine ProcessOpenDetailPages();
    void ShowPage(int index);
    void HidePage(int index);
    // Shows page `index`, waits for its "bt" and fades it out (hidden after when asked).
    Routine ProcessConfirmPage(int index, bool hideAfter);
    Routine FadeIn(int index);
    Routine FadeOut(int index);
    // Waits for a press of one of the page's buttons; the answer is the button's position in
    // `names`.
    Routine WaitButton(int index, std::vector<std::string> names,
                       std::shared_ptr<CallbackYieldT<int>> answer);
    void SetPressThrough(int index, bool through);
    void ShowHighlight(int index, bool on);
    void BindTexts();
    // Moves the page's highlight and arrow onto what it points at, when that is on screen.
    void PointAt(int index);
    // What a page frames, what its arrow points at, and from which side.
    enum class From { Above, Below, Right };
    struct Pointer {
        std::optional<UiNode::Rect> ring;
        std::optional<UiNode::Rect> arrow;
        From from = From::Above;
    };
    Pointer TargetOf(int index) const;
    Routine ProcessBob(UiNode& arrow, Vec2 base);

    UiNode* _root;
    std::vector<UiNode*> _steps;
    int _step = 0;
    // Set when Init came back to a stopped tutorial: the page of that step is shown again.
    bool _resumed = false;
    int _waitingPage = -1;
    std::shared_ptr<CallbackYield> _waitOpenDetail;
    // Where each page's arrow sits in the layout (it bobs around the spot it points from).
    struct ArrowSpot {
        Vec2 position;
        float rotation = 0;
    };
    std::array<std::optional<ArrowSpot>, PageCount> _arrowHome{};
    std::array<RoutineHandle, PageCount> _fade{};
    std::array<RoutineHandle, PageCount> _bob{};
    RoutineGroup _routines;
    std::vector<std::unique_ptr<ButtonSound>> _clickSounds;
};

}  // namespace com::ostrune::fennicrest
