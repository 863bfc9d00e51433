/*
 * Plays the guided first run in the whole main scene, frame by frame, and checks which page
 * appears when, what it lets through and what is stored. Frame is the heart of it: it closes task
 * popups, steps the app and records each page that newly appears, and Until repeats it until a
 * condition holds. Launch starts the app again over the same folder and preferences, so one test
 * can span several starts of the game. Preferences, tables, scheduler and archive are
 * process-wide, so SetUp and TearDown put back what the tests change. The last tests call the
 * forced board placement directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Dealer.h"
#include "core/GameController.h"
#include "core/GameSession.h"
#include "core/GameSlot.h"
#include "data/GameTables.h"
#include "data/TaskTable.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/ui/UiLayout.h"
#include "save/ArchiveManager.h"
#include "support/ScratchDir.h"
#include "ui/Autoplay.h"
#include "ui/MainScene.h"
#include "ui/PanelChoose.h"
#include "ui/PanelDetail.h"
#include "ui/PanelSlotMachine.h"
#include "ui/PanelTask.h"
#include "ui/PanelTutorial.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

// Ends in a slash, so the helpers can append paths relative to the tutorial, such as "step0/bt".
constexpr const char* Pages = "MainScene/Popups/PanelTutorial/";
constexpr const char* TaskMessage = "MainScene/Popups/PanelTask/frame/content";
// The order matters: the egg (1004) is at index 1 here and the fox (1003) at index 1 of the second
// offer, which is why the tests use Card(1) for both.
const std::vector<int> Step3Offer{1001, 1004, 1002};
const std::vector<int> Step6Offer{1001, 1003, 1002};

// The "main" scene on the headless backend over the game's own tables, with the archive in a
// fresh folder and the tutorial not yet seen. The test plays the pages itself; the task popups
// are closed on the way.
class PanelTutorialTest : public ::testing::Test {
  protected:
    // Stays the same for the whole test, so a run saved by one Launch is found by the next.
    fs::path dir;
    std::unique_ptr<HeadlessApp> app;
    // Pages in the order they came on screen.
    std::vector<int> shown;
    // What the game stood at when each page came on screen.
    struct Moment {
        int page, task, turn;
        bool itemOffer;
        // Remove and reroll tokens added together.
        int tokens;
    };
    // Grows in step with `shown`: entry n describes the page at shown[n].
    std::vector<Moment> moments;
    // The messages of the task popups and the pages, as they came on screen.
    std::vector<std::string> messages;
    // The state at the end of the previous frame. A page counts as come on screen only when it
    // goes from false to true, so one that stays up for many frames is recorded once.
    std::vector<bool> wasShowing = std::vector<bool>(PanelTutorial::PageCount, false);

    void SetUp() override {
        dir = ScratchDir("tutorial");
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
        // A fixed seed makes the dealer's offers and the board the same on each run of a test.
        EngineRandom::Instance().Seed(11);
        // Preferences outlive a single test, so the tutorial is marked as unseen and not in
        // progress, with no lessons pending, and the animation and speed settings start from known
        // values.
        auto& prefs = Preferences::Instance();
        prefs.SetInt(PanelTutorial::PreferenceKey, 0);
        prefs.SetInt(PanelTutorial::StepKey, 0);
        prefs.SetInt(PanelTutorial::LessonsKey, 0);
        prefs.SetInt("ShowAnimation", 1);
        prefs.SetInt("Accelerate", 0);
    }
    // The app goes first, while the scene manager and the archive it uses are still there. The
    // folder is deleted last, once the archive is shut down and no longer writes to it.
    void TearDown() override {
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        HostPlatform::SetDataFolder({});
        Preferences::Instance().SetInt("ShowAnimation", 1);
        Preferences::Instance().SetInt("Accelerate", 0);
        // No tutorial left in progress for the tests that follow.
        Preferences::Instance().SetInt(PanelTutorial::StepKey, 0);
        Preferences::Instance().SetInt(PanelTutorial::LessonsKey, 0);
        Scheduler::Instance().SetTimeScale(1);
        fs::remove_all(dir);
    }

    // A start of the game: the archive is read again from the folder.
    void Launch(MainScene::Options options = {}) {
        // The old app is closed completely before the new one starts. Preferences are left as they
        // are, so a step stored by the tutorial is still there for the new start, as for a player
        // who quits and comes back.
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        // The options must be registered before Start, which builds the scene by its name.
        MainScene::Register(options);
        AppOptions o;
        o.dataFolder = dir;
        app = std::make_unique<HeadlessApp>(o);
        app->Start("main");
        // The records cover this start alone, so shown.front() is the first page since the launch.
        // Clearing wasShowing as well makes a page that was up before the restart count as new
        // again.
        shown.clear();
        moments.clear();
        messages.clear();
        wasShowing.assign(PanelTutorial::PageCount, false);
    }

    // As the menu does before it starts a new run of a level: the game is closed first, so
    // that it does not store its run over the choice.
    void NewRunOfLevel(int level) {
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        // Opens the archive without an app, just to edit it. With `playing` false, the next Launch
        // begins a new run at the chosen level instead of resuming the stored one.
        ArchiveManager::Initialize(dir);
        auto& archive = ArchiveManager::Archive();
        archive.playing = false;
        archive.level = level;
        ArchiveManager::Save();
    }

    // These accessors look the object up on each call, because a Launch builds a new scene. Don't
    // keep the references they return across one.
    PanelTutorial& Tutorial() { return *PanelTutorial::Instance; }
    PanelChoose& Choose() { return *PanelChoose::Instance; }
    GameController& Controller() { return MainScene::Instance->Session()->Controller; }

    // The order is press, step, record. A task popup is read and closed before the step, so it
    // cannot hold up the script, and pages are looked at after the step, so what is recorded is
    // the state in which the page first appeared.
    void Frame() {
        if (PanelTask* task = PanelTask::Instance; task && task->Showing()) {
            // Each press closes one: a popup showing now is a new one.
            messages.push_back(Markup(TaskMessage));
            PressNode(task->OkButton());
        }
        app->Step(1, 1.0 / 30.0);
        for (int i = 0; i < PanelTutorial::PageCount; ++i) {
            const bool now = Tutorial().Showing(i);
            if (now && !wasShowing[i]) {
                shown.push_back(i);
                // Only an offer that is on screen counts; otherwise the page is recorded as having
                // no item offer.
                const DealRequest* offer =
                    Choose().Root().ActiveInHierarchy() ? Choose().Request() : nullptr;
                moments.push_back({i, Controller().TaskId, Controller().Turn,
                                   offer && offer->symbolType == SymbolType::Item,
                                   Controller().TokenRemove + Controller().TokenReroll});
                // Page 4, for example, is read from
                // "MainScene/Popups/PanelTutorial/step4/box/text".
                messages.push_back(Markup(Pages + ("step" + std::to_string(i)) + "/box/text"));
            }
            wasShowing[i] = now;
        }
    }
    // Gives an empty string when the node is missing or has no rich text, so a wrong path shows up
    // as an empty message and not as a crash.
    std::string Markup(const std::string& path) {
        UiNode* node = app->Find(path);
        return node && node->Rich ? node->Rich->markup : std::string();
    }
    // Counts messages with the Chinese word for welcome, in task popups and pages alike, since
    // both go into `messages`.
    int Welcomes() const {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(), [](const auto& m) {
            return m.find("欢迎") != std::string::npos;
        }));
    }
    template <class Done>
    bool Until(Done done, int maxFrames = 3000) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last. The default of 3000 frames at 1/30 s is 100 s of stepped time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            // An error in a game routine is reported with the routine's name and ends the wait;
            // without this it would look like a plain timeout.
            if (auto& error = Scheduler::Instance().LastError()) {
                ADD_FAILURE() << error->Routine << ": " << error->Message;
                return false;
            }
        }
        return done();
    }
    // Stricter than Showing: the page is up and the script has reached its wait for the button.
    // Pages 1, 3 and 6 wait for something else in the game and need UntilPage or a condition of
    // their own.
    bool UntilWaitingOn(int page) {
        return Until([&] { return Tutorial().WaitingPage() == page; });
    }
    // Presses by path, with no check of the click sound; TapButton is the one that checks it.
    bool Press(const std::string& path) { return app->Press(Pages + path); }
    // A running total since the app started, so callers compare two readings of it.
    int Clicks() {
        const auto& clips = app->Audio().PlayedClips();
        return static_cast<int>(std::count(clips.begin(), clips.end(), "click"));
    }
    // A player's tap on a page button: it clicks.
    void TapButton(const std::string& path) {
        UiNode* node = app->Find(Pages + path);
        ASSERT_NE(node, nullptr) << path;
        const int before = Clicks();
        TapOn(*node);
        Frame();
        EXPECT_EQ(Clicks(), before + 1) << path;
    }
    // A tap at the centre of a node, through whatever lies above it.
    void TapOn(const UiNode& node) {
        auto r = node.WorldRect();
        app->Tap({r.x + r.w / 2, r.y + r.h / 2});
    }
    // How many pieces of a page's dim shade cover the centre of `node`.
    int ShadeOver(int page, const UiNode& node) {
        // 0 means the node lies in the lit hole and 1 that it is dimmed once. 2 would mean that
        // two pieces overlap and darken it twice, so the tests compare with the exact number.
        const auto r = node.WorldRect();
        const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        UiNode* shade = Tutorial().Page(page).Find("shade");
        // A missing shade would otherwise return 0 and pass for lit. The check is not a fatal one
        // because those need a function that returns void, hence the `if` below.
        EXPECT_NE(shade, nullptr) << "page " << page;
        int covering = 0;
        if (shade)
            for (const auto& piece : shade->Children())
                covering += piece->WorldRect().Contains(centre);
        return covering;
    }
    // Returns a copy, so an offer kept by a test can still be compared after the game has moved
    // on. It is empty when there is no request or no options.
    std::vector<int> Offer() {
        const DealRequest* request = Choose().Request();
        return request && request->options ? *request->options : std::vector<int>{};
    }
    // The placed mark on a cell, 0 when none.
    static int MarkAt(int x, int y) {
        // Inactive symbols are skipped because they still carry the coordinates of an earlier
        // placement, and symbols that are not marks don't count either.
        for (const auto& s : GameSlot::Instance().Symbols)
            if (s->active && s->IsMark() && s->x == x && s->y == y) return s->DataID;
        return 0;
    }
    // Erases by kind from the run's own symbols, active or not, so pointers to the erased ones
    // must not be used afterwards.
    static void RemoveAll(int dataId) {
        GameSlot::Instance().Symbols.EraseIf(
            [dataId](const SymbolPtr& s) { return s->DataID == dataId; });
    }

    // From the start of a first run to page 3 with the egg's pick button under the pointer.
    void PlayToTheFirstPick() {
        // A failed ASSERT leaves only this helper, not the test that called it. The same goes for
        // the other void helpers below.
        ASSERT_TRUE(UntilWaitingOn(0));
        ASSERT_TRUE(Press("step0/bt"));
        ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
        TapOn(MainScene::Instance->SlotMachine().SpinButton());
        ASSERT_TRUE(UntilWaitingOn(2));
        ASSERT_TRUE(Press("step2/bt"));
        ASSERT_TRUE(Until([&] { return Choose().WaitingForChoice(); }));
    }
    // Picks `id` on the offer on show.
    void Pick(int id) {
        // Turns the id into a card position: 1004 in {1001, 1004, 1002} is at index 1, so the
        // button of Card(1) is pressed. An id that is not on offer fails the test.
        auto options = Offer();
        auto it = std::find(options.begin(), options.end(), id);
        ASSERT_NE(it, options.end()) << "not offered: " << id;
        UiNode* card = Choose().Card(static_cast<int>(it - options.begin()));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(PressNode(*card->Find("bt1")));
    }
    // From page 3 through the second spin to the question of page 5.
    void PlayToTheQuestion() {
        // Expects the first offer to be open and accepting a choice, as PlayToTheFirstPick leaves
        // it.
        Pick(1004);
        ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
        TapOn(MainScene::Instance->SlotMachine().SpinButton());
        ASSERT_TRUE(UntilWaitingOn(4));
        ASSERT_TRUE(Press("step4/bt"));
        ASSERT_TRUE(UntilWaitingOn(5));
    }
};

// Animations on and off: without them page 4 comes right after the marks are drawn.
class PanelTutorialScriptTest : public PanelTutorialTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(PanelTutorialScriptTest, AFirstRunOfLevelOneIsGuidedPageByPage) {
    // Set before Launch, so the whole start runs with the chosen setting; TearDown turns it on
    // again.
    Preferences::Instance().SetInt("ShowAnimation", GetParam() ? 1 : 0);
    Launch();
    // Page 0 holds the loop before the spin.
    ASSERT_TRUE(UntilWaitingOn(0));
    // The step runs one ahead of the page numbers: it is 1 while page 0 is up and 5 once page 3 is
    // gone and page 4 is next.
    EXPECT_EQ(Tutorial().Step(), 1);
    EXPECT_EQ(Preferences::Instance().GetInt(PanelTutorial::PreferenceKey, 0), 1)
        << "stored as soon as it starts";
    EXPECT_FALSE(Controller().WaitingForSpin());
    TapButton("step0/bt");

    // Page 1 lets the press through to the spin button it points at.
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    EXPECT_TRUE(Tutorial().Showing(1));
    UiNode& spin = MainScene::Instance->SlotMachine().SpinButton();
    TapOn(spin);
    EXPECT_FALSE(Controller().WaitingForSpin()) << "the tap reached the spin button";

    // The first offer is the script's; page 2 covers it until its button is pressed.
    ASSERT_TRUE(UntilWaitingOn(2));
    EXPECT_FALSE(Tutorial().Showing(1));
    EXPECT_EQ(Offer(), Step3Offer);
    // The cards are already on screen, but the game takes no pick until the button of page 2 is
    // pressed.
    EXPECT_FALSE(Choose().WaitingForChoice());
    TapButton("step2/bt");

    // Page 3 lets the pick through; the egg's pick button takes the tap.
    ASSERT_TRUE(Until([&] { return Choose().WaitingForChoice(); }));
    EXPECT_TRUE(Tutorial().Showing(3));
    EXPECT_EQ(ShadeOver(3, *Choose().Card(1)), 0) << "the egg's card stays lit";
    // Exactly 1, so the pieces of shade around the hole meet without overlapping on the other
    // cards.
    EXPECT_EQ(ShadeOver(3, *Choose().Card(0)), 1) << "the other cards are dimmed once";
    EXPECT_EQ(ShadeOver(3, *Choose().Card(2)), 1);
    UiNode& eggPick = *Choose().Card(1)->Find("bt1");
    TapOn(eggPick);
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    EXPECT_FALSE(Tutorial().Showing(3));
    EXPECT_EQ(Tutorial().Step(), 5);

    // The second spin puts the fox next to an egg and stops on page 4 before paying.
    const int turn = Controller().Turn;
    TapOn(spin);
    ASSERT_TRUE(UntilWaitingOn(4));
    EXPECT_EQ(MarkAt(PanelTutorial::FoxX, PanelTutorial::FoxY), 1003);
    EXPECT_EQ(MarkAt(PanelTutorial::EggX, PanelTutorial::EggY), 1004);
    EXPECT_EQ(Controller().Turn, turn) << "the spin is not resolved yet";
    EXPECT_DOUBLE_EQ(Controller().TurnMoney, 0);
    // The board shows them there, at rest.
    const auto& machine = MainScene::Instance->SlotMachine();
    for (const auto& slot : machine.Slots()) {
        if (!slot.symbol || slot.symbol->DataID != 1003 || slot.symbol->x != PanelTutorial::FoxX ||
            slot.symbol->y != PanelTutorial::FoxY)
            continue;
        // A cell at rest sits at its column or row times the slot size; one still rolling would be
        // off that position.
        EXPECT_FLOAT_EQ(slot.transf->Position.x, machine.SlotSize().x * PanelTutorial::FoxX);
        EXPECT_FLOAT_EQ(slot.transf->Position.y, machine.SlotSize().y * PanelTutorial::FoxY);
        EXPECT_EQ(ShadeOver(4, *slot.transf), 0) << "the fox's cell stays lit";
    }
    TapButton("step4/bt");

    // The next offer is the script's second; page 5 asks whether to go on.
    ASSERT_TRUE(UntilWaitingOn(5));
    EXPECT_EQ(Offer(), Step6Offer);
    EXPECT_FALSE(Tutorial().Showing(4));
    // On page 5 "bt1" goes on with the tutorial and "bt2" ends it.
    TapButton("step5/bt1");

    // Page 6 waits until a card is opened.
    ASSERT_TRUE(Until([&] { return Tutorial().WaitingForDetail(); }));
    EXPECT_TRUE(Tutorial().Showing(6));
    EXPECT_EQ(ShadeOver(6, *Choose().Card(1)), 0) << "the fox's card stays lit";
    {
        // The arrow points at the picture to tap, beside it, leaving the offer's lines readable.
        const auto arrow = Tutorial().Page(6).Find("arrow")->WorldRect();
        const auto icon = Choose().Card(1)->Find("icon")->WorldRect();
        const auto line = Choose().Root().FindDescendant("task")->WorldRect();
        EXPECT_GT(arrow.x, icon.x + icon.w);
        EXPECT_NEAR(arrow.y + arrow.h / 2, icon.y + icon.h / 2, 1);
        // World y grows upwards, so a line whose lower edge is greater than the arrow's upper edge
        // lies above it.
        EXPECT_GT(line.y, arrow.y + arrow.h) << "the line of spins and goal is above the arrow";
    }
    TapOn(*Choose().Card(1)->Find("icon"));
    ASSERT_TRUE(Until([&] { return !Tutorial().Page(6).Active(); }));
    EXPECT_EQ(Offer(), Step6Offer) << "opening a card leaves the offer open";
    EXPECT_TRUE(PanelDetail::Instance->Showing()) << "the card's detail opened";
    EXPECT_FALSE(Tutorial().Page(6).Find("ring")->Active()) << "no frame left over the detail";
    EXPECT_EQ(ShadeOver(6, *Choose().Card(1)), 1) << "nor a lit hole";
    // The last page waits while the detail is read: it never covers it.
    Until([&] { return Tutorial().Page(7).Active(); }, 90);
    EXPECT_FALSE(Tutorial().Page(7).Active()) << "no page over the open detail";
    ASSERT_TRUE(PressNode(PanelDetail::Instance->CloseButton()));
    ASSERT_TRUE(UntilWaitingOn(7));
    EXPECT_FALSE(PanelDetail::Instance->Showing());
    TapButton("step7/bt");

    // The second offer is still open after the last page, so the game waits for an ordinary
    // choice, now without any page over it.
    ASSERT_TRUE(Until([&] { return Choose().WaitingForChoice(); }));
    EXPECT_EQ(Tutorial().Step(), PanelTutorial::Finished);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // PageCount also covers the goal, token and item pages, which must not be up here either.
    for (int i = 0; i < PanelTutorial::PageCount; ++i)
        EXPECT_FALSE(Tutorial().Page(i).Active()) << "page " << i;
}

INSTANTIATE_TEST_SUITE_P(Animations, PanelTutorialScriptTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// No test code presses the pages or cards here: the autoplayer has to find each button itself,
// including the close button of the detail that page 6 makes it open.
TEST_F(PanelTutorialTest, TheAutoplayerFollowsThePagesAndFeedsTheFox) {
    MainScene::Options options;
    options.autoplay = true;
    options.autoplayPause = 0.2;
    Launch(options);
    ASSERT_TRUE(Until([&] { return Tutorial().Step() == PanelTutorial::Finished; }, 5000));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The list of consumed symbols proves that the placed egg was really eaten when the spin was
    // resolved, and not just shown next to the fox.
    const auto& eaten = GameSlot::Instance().Consumed;
    EXPECT_TRUE(std::any_of(eaten.begin(), eaten.end(), [](const SymbolPtr& s) {
        return s->DataID == 1004;
    })) << "the egg placed beside the fox at the second spin was eaten";
    // Going on to a third turn shows that the autoplayer is not stuck once the script has ended.
    ASSERT_TRUE(Until([&] { return Controller().Turn >= 3; }, 5000)) << "plays on";
    EXPECT_FALSE(PanelDetail::Instance->Showing()) << "the detail it opened was closed";
}

// Two clocks are at work: the fade follows real time, while the script's wait follows game time,
// which runs faster when accelerated. The script therefore moves on before the fade has finished,
// both when a page appears and when it goes.
TEST_F(PanelTutorialTest, PagesFadeInRealTimeWhileTheScriptWaitsInGameTime) {
    Preferences::Instance().SetInt("Accelerate", 1);
    Launch();
    ASSERT_TRUE(Until([&] { return Tutorial().Page(0).Active(); }));
    auto& scheduler = Scheduler::Instance();
    ASSERT_DOUBLE_EQ(scheduler.TimeScale(), Scheduler::AccelerateTimeScale);
    const double shownAt = scheduler.RealTime();
    EXPECT_FLOAT_EQ(Tutorial().Page(0).Alpha, 0);
    // The real time in which FadeSeconds of game time pass at the accelerated scale.
    const double half = PanelTutorial::FadeSeconds / Scheduler::AccelerateTimeScale;
    ASSERT_TRUE(UntilWaitingOn(0));
    // The margin of 0.05 s is one and a half frames, as the condition is only looked at once a
    // frame. The check after the press allows 0.075 s, which leaves room for one frame more.
    EXPECT_NEAR(scheduler.RealTime() - shownAt, half, 0.05) << "waited in game time";
    EXPECT_LT(Tutorial().Page(0).Alpha, 0.8f) << "still fading in real time";
    Until([&] { return scheduler.RealTime() - shownAt > PanelTutorial::FadeSeconds + 0.05; });
    EXPECT_FLOAT_EQ(Tutorial().Page(0).Alpha, 1);

    ASSERT_TRUE(Press("step0/bt"));
    const double pressedAt = scheduler.RealTime();
    ASSERT_TRUE(Until([&] { return !Tutorial().Page(0).Active(); }));
    EXPECT_NEAR(scheduler.RealTime() - pressedAt, half, 0.075) << "a frame to see the press";
    // Alpha is still well above zero when the page is switched off, so the end of the wait hid it
    // and not the end of the fade.
    EXPECT_GT(Tutorial().Page(0).Alpha, 0.2f) << "hidden before its fade ended";
}

// The limit of 60 frames, or 2 s, is what "at once" means here. Pages 6 and 7 are skipped and the
// offer under the question stays open for a normal choice.
TEST_F(PanelTutorialTest, StoppingAtTheQuestionEndsAtOnce) {
    Launch();
    PlayToTheFirstPick();
    PlayToTheQuestion();
    ASSERT_TRUE(Press("step5/bt2"));
    ASSERT_TRUE(Until([&] { return Choose().WaitingForChoice(); }, 60));
    EXPECT_EQ(Tutorial().Step(), PanelTutorial::Finished);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(Tutorial().WaitingForDetail());
}

TEST_F(PanelTutorialTest, WithoutAnEggToPlaceTheBoardIsLeftAloneAndTheScriptGoesOn) {
    Launch();
    PlayToTheFirstPick();
    // Taking 1001 leaves the offered egg out, and removing the run's other eggs just before the
    // spin leaves none to place. The fox is placed all the same, since the two placements don't
    // depend on each other.
    Pick(1001);
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    RemoveAll(1004);
    TapOn(MainScene::Instance->SlotMachine().SpinButton());
    ASSERT_TRUE(UntilWaitingOn(4));
    EXPECT_EQ(MarkAt(PanelTutorial::FoxX, PanelTutorial::FoxY), 1003);
    EXPECT_NE(MarkAt(PanelTutorial::EggX, PanelTutorial::EggY), 1004);
    ASSERT_TRUE(Press("step4/bt"));
    ASSERT_TRUE(UntilWaitingOn(5));
}

TEST_F(PanelTutorialTest, ASecondRunShowsNoPageAndKeepsTheDealersOffers) {
    // 1 marks the tutorial as already seen by this player.
    Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, 1);
    Launch();
    std::vector<std::vector<int>> offers;
    for (int spins = 0; spins < 2; ++spins) {
        ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
        TapOn(MainScene::Instance->SlotMachine().SpinButton());
        ASSERT_TRUE(Until([&] { return Choose().WaitingForChoice(); }));
        // Kept before the offer is refused, to compare both with the script's. The fixed seed
        // makes the dealer's own offers repeatable, so the comparison does not depend on luck.
        offers.push_back(Offer());
        ASSERT_TRUE(PressNode(Choose().IgnoreButton()));
    }
    EXPECT_EQ(Tutorial().Step(), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_NE(offers[0], Step3Offer);
    EXPECT_NE(offers[1], Step6Offer);
}

TEST_F(PanelTutorialTest, AResumedRunOfTheFirstTaskHasNoTutorial) {
    // The first start is marked as seen, so a turn can be played without pages. The mark is then
    // cleared, which leaves the turn already taken as the reason why the resumed run gets no
    // tutorial.
    Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, 1);
    Launch();
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    TapOn(MainScene::Instance->SlotMachine().SpinButton());
    ASSERT_TRUE(Until([&] { return Choose().WaitingForChoice(); }));
    ASSERT_TRUE(PressNode(Choose().IgnoreButton()));
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));

    Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, 0);
    Launch();
    EXPECT_EQ(Controller().TaskId, PanelTutorial::TutorialTask);
    EXPECT_NE(Controller().Turn, 0);
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    EXPECT_EQ(Tutorial().Step(), 0);
    EXPECT_TRUE(shown.empty());
    // A run that does not qualify must leave the mark at 0, so that a later new run can still
    // start the tutorial.
    EXPECT_EQ(Preferences::Instance().GetInt(PanelTutorial::PreferenceKey, 0), 0);
}

TEST_F(PanelTutorialTest, OnlyTheFirstTaskOfANewRunNotSeenBeforeStartsIt) {
    Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, 1);
    Launch();
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    struct Case {
        int task, turn, step, seen;
        bool starts;
    };
    // Only the first row starts it. The others each change one value of it: already seen, a turn
    // taken, a step taken, or another task, where 201 shows that the first task of level 2 does
    // not count.
    const Case cases[] = {
        {101, 0, 0, 0, true},  {101, 0, 0, 1, false}, {101, 1, 0, 0, false},
        {101, 0, 1, 0, false}, {102, 0, 0, 0, false}, {201, 0, 0, 0, false},
    };
    // The tutorials built below take the place of the scene's own in Instance, so it is kept here
    // and put back at the end.
    PanelTutorial* scenes = PanelTutorial::Instance;
    UiNode& screen = app->Current()->Root();
    for (const auto& c : cases) {
        Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, c.seen);
        // A case that starts stores its step, and the next Init would take that for a tutorial to
        // resume.
        Preferences::Instance().SetInt(PanelTutorial::StepKey, 0);
        PanelTutorial tutorial(screen.AddChild(LoadLayout(LayoutPath("PanelTutorial"))));
        tutorial.Init(c.task, c.turn, c.step);
        EXPECT_EQ(tutorial.Step(), c.starts ? 1 : 0) << c.task << " " << c.turn << " " << c.step;
        EXPECT_EQ(Preferences::Instance().GetInt(PanelTutorial::PreferenceKey, 0),
                  c.starts ? 1 : c.seen);
        // Every other hook is a no-op at the wrong step.
        bool set = false;
        // The step is 0 or 1 here, so the hooks for steps 3 and 6 must not call back; if they did,
        // the script's offers would replace the dealer's in ordinary play.
        tutorial.OnStep3SetOptions([&] { set = true; });
        tutorial.OnStep6SetOptions([&] { set = true; });
        EXPECT_FALSE(set);
    }
    PanelTutorial::Instance = scenes;
}

// A game stopped on each page of the script comes back to that page, with the script's offer.
class PanelTutorialRestartTest : public PanelTutorialTest,
                                 public ::testing::WithParamInterface<int> {
  protected:
    // Plays the script from its start until `page` is on screen and waiting.
    void PlayUntilPage(int page) {
        // Each stage does what the page before it asks for and returns as soon as the wanted page
        // is reached, so the game is stopped with nothing pressed on that page.
        ASSERT_TRUE(UntilWaitingOn(0));
        if (page == 0) return;
        ASSERT_TRUE(Press("step0/bt"));
        ASSERT_TRUE(UntilPage(1));
        if (page == 1) return;
        TapOn(MainScene::Instance->SlotMachine().SpinButton());
        ASSERT_TRUE(UntilWaitingOn(2));
        if (page == 2) return;
        ASSERT_TRUE(Press("step2/bt"));
        ASSERT_TRUE(UntilPage(3));
        if (page == 3) return;
        Pick(1004);
        ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
        TapOn(MainScene::Instance->SlotMachine().SpinButton());
        ASSERT_TRUE(UntilWaitingOn(4));
        if (page == 4) return;
        ASSERT_TRUE(Press("step4/bt"));
        ASSERT_TRUE(UntilWaitingOn(5));
        if (page == 5) return;
        ASSERT_TRUE(Press("step5/bt1"));
        ASSERT_TRUE(UntilPage(6));
        if (page == 6) return;
        TapOn(*Choose().Card(1)->Find("icon"));
        ASSERT_TRUE(Until([&] { return !Tutorial().Page(6).Active(); }));
        ASSERT_TRUE(PressNode(PanelDetail::Instance->CloseButton()));
        ASSERT_TRUE(UntilWaitingOn(7));
    }
    // Page `page` is on screen and the press it asks for can be made.
    bool UntilPage(int page) {
        return Until([&] {
            // The fade must be complete as well, so the stop and the return are compared with the
            // page fully on screen.
            if (!Tutorial().Showing(page) || Tutorial().Page(page).Alpha < 1) return false;
            switch (page) {
                case 1:
                    return Controller().WaitingForSpin();
                case 3:
                    return Choose().WaitingForChoice();
                case 6:
                    return Tutorial().WaitingForDetail();
                default:
                    return Tutorial().WaitingPage() == page;
            }
        });
    }
    // The offer the script holds on screen at each page, empty where none is open.
    static std::vector<int> OfferAt(int page) {
        // The second offer opens before page 5 and stays open through page 7. Pages 0, 1 and 4
        // come before a spin or before its result is paid, so no offer is open there.
        if (page == 2 || page == 3) return Step3Offer;
        if (page >= 5) return Step6Offer;
        return {};
    }
};

TEST_P(PanelTutorialRestartTest, AStoppedGameComesBackOnItsPageWithTheSameOffer) {
    const int page = GetParam();
    Launch();
    PlayUntilPage(page);
    // A failed ASSERT in PlayUntilPage returns only from that helper, so the test has to stop here
    // by itself.
    ASSERT_FALSE(HasFatalFailure());
    const int step = Tutorial().Step();
    // The step must already be stored while the page is up, because the next start finds its page
    // from it.
    EXPECT_EQ(Preferences::Instance().GetInt(PanelTutorial::StepKey, 0), step);

    Launch();  // quitting and starting again: the archive and the preferences are read anew
    ASSERT_TRUE(UntilPage(page));
    EXPECT_EQ(Tutorial().Step(), step);
    EXPECT_EQ(shown.front(), page) << "no earlier page again";
    if (const auto offer = OfferAt(page); !offer.empty()) {
        EXPECT_EQ(Offer(), offer);
    }
    // Only page 0 welcomes the player. When the game comes back on a later page, neither that page
    // nor a popup on the way may do it again.
    EXPECT_EQ(Welcomes(), page == 0 ? 1 : 0);

    // And the script goes on from there.
    switch (page) {
        case 1:
            TapOn(MainScene::Instance->SlotMachine().SpinButton());
            EXPECT_TRUE(UntilWaitingOn(2));
            break;
        case 3:
            // The egg is at index 1 of the first offer, so this picks it. The placement at the
            // next spin shows that the script still works after the restart.
            TapOn(*Choose().Card(1)->Find("bt1"));
            ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
            TapOn(MainScene::Instance->SlotMachine().SpinButton());
            ASSERT_TRUE(UntilWaitingOn(4));
            EXPECT_EQ(MarkAt(PanelTutorial::EggX, PanelTutorial::EggY), 1004);
            break;
        case 4:
            // The forced placement has to survive the restart: the game comes back on the drawn
            // board, before it is paid, with fox and egg still side by side.
            EXPECT_EQ(MarkAt(PanelTutorial::FoxX, PanelTutorial::FoxY), 1003);
            EXPECT_EQ(MarkAt(PanelTutorial::EggX, PanelTutorial::EggY), 1004);
            break;
        case 6:
            TapOn(*Choose().Card(1)->Find("icon"));
            ASSERT_TRUE(Until([&] { return !Tutorial().Page(6).Active(); }));
            ASSERT_TRUE(PressNode(PanelDetail::Instance->CloseButton()));
            EXPECT_TRUE(UntilWaitingOn(7));
            break;
        case 7:
            ASSERT_TRUE(Press("step7/bt"));
            ASSERT_TRUE(Until([&] { return Choose().WaitingForChoice(); }));
            EXPECT_EQ(Tutorial().Step(), PanelTutorial::Finished);
            // Read with -1 as the default, so 0 proves that the key was really written and not
            // just missing.
            EXPECT_EQ(Preferences::Instance().GetInt(PanelTutorial::StepKey, -1), 0);
            break;
        default:
            break;
    }
}

// The upper bound is not included, so this runs pages 0 to 7, the whole script without the three
// lesson pages.
INSTANTIATE_TEST_SUITE_P(Pages, PanelTutorialRestartTest, ::testing::Range(0, 8),
                         [](const auto& info) { return "Page" + std::to_string(info.param); });

TEST_F(PanelTutorialTest, AStoppedTutorialIsDroppedByARunThatWentOnWithoutIt) {
    Launch();
    ASSERT_TRUE(UntilWaitingOn(0));
    // A later turn of the stored run than the script reaches.
    Controller().Turn = PanelTutorial::LastScriptTurn + 1;
    ArchiveManager::Save();
    Launch();
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Tutorial().Step(), PanelTutorial::Finished);
    EXPECT_EQ(Preferences::Instance().GetInt(PanelTutorial::StepKey, -1), 0);
}

TEST_F(PanelTutorialTest, TheWelcomeComesOncePerPlayerAndNotOnLaterLevels) {
    Launch();
    ASSERT_TRUE(UntilWaitingOn(0));
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(Welcomes(), 1) << "the level's popup and the first page do not both welcome";
    ASSERT_TRUE(Press("step0/bt"));
    ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    for (int level : {1, 2}) {
        NewRunOfLevel(level);
        Launch();
        ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
        // The first task of a level is the level times 100 plus 1: 101 for level 1 and 201 for
        // level 2.
        EXPECT_EQ(Controller().TaskId, level * 100 + 1);
        EXPECT_TRUE(shown.empty()) << "level " << level;
        // Makes sure that there were messages to look through, since no welcome among none would
        // prove nothing.
        ASSERT_GE(messages.size(), 2u) << "the level's and the task's popups";
        EXPECT_EQ(Welcomes(), 0) << "level " << level << ": " << messages.front();
    }
}

TEST_F(PanelTutorialTest, TheGoalTheTokensAndItemsAreExplainedWhenTheyFirstMatter) {
    MainScene::Options options;
    options.autoplay = true;
    options.autoplayPause = 0.2;
    Launch(options);
    // Ends once the item page has appeared and gone again. The limit is high, 40000 frames or
    // about 22 minutes of stepped time, because the autoplayer has to play on until an item is
    // first offered.
    ASSERT_TRUE(Until(
        [&] {
            return std::count(shown.begin(), shown.end(), PanelTutorial::ItemPage) == 1 &&
                   !Tutorial().Showing(PanelTutorial::ItemPage);
        },
        40000));
    // The key holds the lessons still to come, so it is back at 0 after the third.
    EXPECT_EQ(Preferences::Instance().GetInt(PanelTutorial::LessonsKey, -1), 0);
    // Finds the moment at which a page first appeared, or nothing if it never did, so that the
    // ASSERT below can check all three before they are used.
    auto at = [&](int page) {
        auto it = std::find_if(moments.begin(), moments.end(),
                               [page](const Moment& m) { return m.page == page; });
        return it == moments.end() ? std::optional<Moment>{} : std::optional<Moment>{*it};
    };
    const auto goal = at(PanelTutorial::GoalPage);
    const auto tokens = at(PanelTutorial::TokenPage);
    const auto items = at(PanelTutorial::ItemPage);
    ASSERT_TRUE(goal && tokens && items);
    // The goal before the first task's last spin, with its amount.
    const auto* first =
        GameTables::Instance().GetTable<TaskTable>()->Find(PanelTutorial::TutorialTask);
    EXPECT_EQ(goal->task, PanelTutorial::TutorialTask);
    // Turn counts the spins already made, so one less than the task's spins is the point just
    // before the last.
    EXPECT_EQ(goal->turn, first->spins - 1);
    const auto goalText = std::find_if(messages.begin(), messages.end(), [](const auto& m) {
        // Looks for the amount and the Chinese words for "the last time" in one message, so a
        // popup that merely names the goal does not match.
        return m.find("30") != std::string::npos && m.find("最后一次") != std::string::npos;
    });
    EXPECT_NE(goalText, messages.end()) << "the page names the goal";
    // The tokens once the first were granted, at the next task.
    EXPECT_GT(tokens->tokens, 0);
    EXPECT_EQ(tokens->task, PanelTutorial::TutorialTask + 1);
    // Turn 0 of the second task, 102: the tokens granted for the first task are in hand and no
    // spin has been made since.
    EXPECT_EQ(tokens->turn, 0);
    // Items at the first item offer.
    EXPECT_TRUE(items->itemOffer);
    for (int page : {PanelTutorial::GoalPage, PanelTutorial::TokenPage, PanelTutorial::ItemPage})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), page), 1) << "page " << page;

    // Once per player: a new run shows none of them again.
    NewRunOfLevel(1);
    Launch(options);
    // Reaching the second task means that the run has passed the last spin of the first, where the
    // goal page would have come.
    ASSERT_TRUE(Until([&] { return Controller().TaskId > PanelTutorial::TutorialTask; }, 20000));
    EXPECT_TRUE(shown.empty());
}

// The forced placement on a board laid by hand.
class SwitchPositionTest : public PanelTutorialTest {
  protected:
    void SetUp() override {
        PanelTutorialTest::SetUp();
        // With the tutorial marked as seen, the script places nothing itself, and waiting for the
        // spin leaves a board that stays still while the test changes it.
        Preferences::Instance().SetInt(PanelTutorial::PreferenceKey, 1);
        Launch();
        ASSERT_TRUE(Until([&] { return Controller().WaitingForSpin(); }));
    }
    // Every placed mark's id by cell.
    static std::vector<std::pair<int, std::pair<int, int>>> Board() {
        std::vector<std::pair<int, std::pair<int, int>>> cells;
        for (const auto& s : GameSlot::Instance().Symbols)
            if (s->active && s->IsMark()) cells.push_back({s->InstID, {s->x, s->y}});
        return cells;
    }
    // The symbol stays owned by GameSlot. The result is null when no active one is left, and it
    // must not be used after RemoveAll of that kind.
    static Symbol* First(int dataId) {
        for (const auto& s : GameSlot::Instance().Symbols)
            if (s->active && s->DataID == dataId) return s.get();
        return nullptr;
    }
    // Puts the first `dataId` on a cell by swapping, as the test's own setup.
    static void Place(int dataId, int x, int y) {
        Symbol* s = First(dataId);
        for (const auto& o : GameSlot::Instance().Symbols)
            if (o->active && o->IsMark() && o->x == x && o->y == y) {
                // The mark on the target cell gets the old cell of `s` before `s` moves, otherwise
                // that cell would be lost. If `s` is already there, it is only given its own cell
                // again.
                o->x = s->x;
                o->y = s->y;
            }
        s->x = x;
        s->y = y;
    }
};

TEST_F(SwitchPositionTest, AFoxAlreadyInPlaceStaysWhileTheEggStillSwapsIn) {
    Place(1003, PanelTutorial::FoxX, PanelTutorial::FoxY);
    // Puts the egg away from its target, on a known cell, so it can be checked that the mark it
    // displaces ends up there.
    Place(1004, 4, 0);
    const int neighbour = MarkAt(PanelTutorial::EggX, PanelTutorial::EggY);
    Symbol* fox = First(1003);
    PanelTutorial::SwitchPosition(1003, PanelTutorial::FoxX, PanelTutorial::FoxY);
    PanelTutorial::SwitchPosition(1004, PanelTutorial::EggX, PanelTutorial::EggY);
    // The same symbol is still found first and on its cell, so neither call exchanged it for
    // another fox.
    EXPECT_EQ(First(1003), fox);
    EXPECT_EQ(fox->x, PanelTutorial::FoxX);
    EXPECT_EQ(fox->y, PanelTutorial::FoxY);
    EXPECT_EQ(MarkAt(PanelTutorial::EggX, PanelTutorial::EggY), 1004);
    EXPECT_EQ(MarkAt(4, 0), neighbour) << "the two swapped cells";
}

TEST_F(SwitchPositionTest, AMissingSymbolOrCellLeavesTheBoardAlone) {
    const auto before = Board();
    RemoveAll(1004);
    const auto without = Board();
    PanelTutorial::SwitchPosition(1004, PanelTutorial::EggX, PanelTutorial::EggY);
    EXPECT_EQ(Board(), without);
    // Columns run from 0 to Width - 1, so Width is the first one outside the board.
    PanelTutorial::SwitchPosition(1003, GameSlot::Width, 0);  // no such cell
    EXPECT_EQ(Board(), without);
    // Shows that there were eggs to remove, so the first call really met a missing symbol.
    EXPECT_LT(without.size(), before.size());
}

TEST_F(SwitchPositionTest, AMarkLeftOffTheBoardIsNotMoved) {
    // A mark the placement left out keeps the cell it had before: never swap with that.
    Symbol* fox = First(1003);
    fox->active = false;
    // Taken after the fox is switched off, so it lists only the other marks. If the call swapped
    // with the fox's old cell, one of them would have moved and the boards would differ.
    const auto before = Board();
    PanelTutorial::SwitchPosition(1003, PanelTutorial::FoxX, PanelTutorial::FoxY);
    EXPECT_EQ(Board(), before);
    fox->active = true;
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
