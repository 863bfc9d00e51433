/*
 * Drives the engine without a window: HeadlessApp starts a scene registered by the test, feeds it
 * presses, taps and keys, and steps frames by hand. Button handlers and scene callbacks leave
 * counts and logs that the tests compare. Clicks, scene switches, animator clips and rich text
 * layout are covered. The scheduler and scene registry are shared by the process, so every test
 * resets them and registers its scenes before Start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessApp.h"

namespace com::ostrune::fennicrest {
namespace {

using enginetest::AddBox;
using enginetest::LambdaScene;
using enginetest::RegisterScene;

// Adds one each time it is resumed on a new frame and never finishes by itself; it stops only when
// its owner drops it. It holds a reference, so the counter must outlive the routine.
Routine ProcessForever(int& frames) {
    while (true) {
        co_await NextFrame{};
        ++frames;
    }
}

class HeadlessAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::ResetEngine();
        // A board-like screen: a panel with a spin button (and its icon), a cell inside a
        // clipping window, and a popup backdrop above them, hidden at first.
        RegisterScene("main", [this](LambdaScene& s) {
            UiNode& panel = s.Root().AddChild("panel");
            panel.AnchorMin = {0, 0};
            panel.AnchorMax = {1, 1};
            panel.Size = {0, 0};
            // On the 720 by 1280 screen the centre is (360, 640), so this button is centred at
            // (360, 240) and spans x 260 to 460.
            UiNode& spin = AddBox(panel, "spin", {0, -400}, {200, 100});
            spin.Button.emplace();
            spin.Button->AddHandler([this] { ++_spins; });
            spin.Image.emplace();
            AddBox(spin, "icon", {0, 0}, {60, 60}).Image.emplace();
            UiNode& window = AddBox(panel, "window", {0, 200}, {300, 300});
            window.ClipChildren = true;
            // The window spans y 690 to 990 and the cell y 940 to 1040, so the upper 50 units of
            // the cell are clipped.
            UiNode& cell = AddBox(window, "cell", {0, 150}, {100, 100});  // half outside
            cell.Button.emplace();
            cell.Button->AddHandler([this] { ++_cells; });
            UiNode& popup = s.Root().AddChild("popup");
            popup.AnchorMin = {0, 0};
            popup.AnchorMax = {1, 1};
            popup.Size = {0, 0};
            // The image is what makes the backdrop stop clicks meant for the nodes behind it.
            popup.Image.emplace();
            popup.SetActive(false);
        });
    }
    void TearDown() override { enginetest::ResetEngine(); }

    // The node must exist, as the result of Find is used unchecked. The rect's x and y are its
    // lower left corner: spin at (260, 190) sized 200 by 100 gives (360, 240).
    Vec2 CentreOf(std::string_view path) {
        const auto r = _app.Find(path)->WorldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    HeadlessApp _app;
    int _spins = 0;
    int _cells = 0;
};

TEST_F(HeadlessAppTest, PressByPathActsLikeAPlayer) {
    _app.Start("main");
    EXPECT_TRUE(_app.Press("panel/spin"));
    EXPECT_EQ(_spins, 1);

    // Each refused press below returns false and leaves the count at 1, so Press obeys the
    // button's state as well as its path.
    _app.Find("panel/spin")->Button->interactable = false;
    EXPECT_FALSE(_app.Press("panel/spin"));
    _app.Find("panel/spin")->Button->interactable = true;
    _app.Find("panel")->SetActive(false);
    EXPECT_FALSE(_app.Press("panel/spin")) << "an inactive parent hides the button";
    EXPECT_FALSE(_app.Press("panel/nothing"));
    EXPECT_FALSE(_app.Press("popup")) << "no button there";
    EXPECT_EQ(_spins, 1);
}

TEST_F(HeadlessAppTest, PointerClicksGoToTheFrontMostButton) {
    _app.Start("main");
    const Vec2 spin = CentreOf("panel/spin");
    _app.Tap(spin);
    EXPECT_EQ(_spins, 1) << "the icon image passes the click up to its button";

    _app.PointerDown(spin);
    // 300 to the right is x 660, well off the button, which ends at 460.
    _app.PointerMove({spin.x + 300, spin.y});
    _app.PointerUp({spin.x + 300, spin.y});
    // Down, move and up all go in before this one frame. The press position still tells where the
    // press began, not where it ended.
    _app.Step();
    EXPECT_EQ(_spins, 1) << "released off the button: no click";
    EXPECT_TRUE(Input::Instance().PointerReleasedThisFrame());
    EXPECT_FLOAT_EQ(Input::Instance().PressPosition().x, spin.x);

    _app.Find("popup")->SetActive(true);
    _app.Tap(spin);
    EXPECT_EQ(_spins, 1) << "the popup's backdrop is in the way";
    // Alpha 0 is enough to let clicks through, though the popup stays active.
    _app.Find("popup")->Alpha = 0;
    _app.Tap(spin);
    EXPECT_EQ(_spins, 2) << "a faded-out popup is not";
}

TEST_F(HeadlessAppTest, ClippedChildrenAreNotHitOutsideTheirWindow) {
    _app.Start("main");
    const auto cell = _app.Find("panel/window/cell")->WorldRect();
    const auto window = _app.Find("panel/window")->WorldRect();
    // y 1010 is on the cell but outside the window; the second tap, at y 980, is on both.
    _app.Tap({cell.x + cell.w / 2, window.y + window.h + 20});  // on the cell, above the window
    EXPECT_EQ(_cells, 0);
    _app.Tap({cell.x + cell.w / 2, window.y + window.h - 10});  // on the cell, inside
    EXPECT_EQ(_cells, 1);
}

TEST_F(HeadlessAppTest, SpaceAndEscapeReachTheirTargetsUntilTheSceneChanges) {
    RegisterScene("menu", [](LambdaScene&) {});
    _app.Start("main");
    int escapes = 0;
    // Set after Start, as the button exists only once the scene has been entered.
    App::SetSpaceTarget(_app.Find("panel/spin"));
    App::SetEscapeHandler([&] { ++escapes; });
    _app.PressSpace();
    _app.PressEscape();
    EXPECT_EQ(_spins, 1);
    EXPECT_EQ(escapes, 1);

    SceneManager::Instance().LoadScene("menu");
    // The scene change takes several frames, and the key checks mean something only once the menu
    // is current. It has no buttons, so a press counted below could come only from a target left
    // over from the old scene.
    ASSERT_TRUE(_app.Settle());
    _app.PressSpace();
    _app.PressEscape();
    EXPECT_EQ(_spins, 1);
    EXPECT_EQ(escapes, 1);
}

TEST(SceneSwitching, AtOnceHappensAtTheEndOfTheFrame) {
    enginetest::ResetEngine();
    std::vector<std::string> log;
    int routineFrames = 0;
    int updates = 0;
    RegisterScene(
        "splash",
        [&](LambdaScene& s) {
            log.push_back("enter splash");
            s.Routines().Start(ProcessForever(routineFrames), "ProcessForever");
        },
        [&](LambdaScene& s, double) {
            // Both requests are made in the second update, and the log line after them shows the
            // splash is still current. The switch follows at the end of that frame, which is why
            // updates stays at 2 although three frames are stepped.
            if (++updates == 2) {
                SceneManager::Instance().LoadSceneAtOnce("nowhere");
                SceneManager::Instance().LoadSceneAtOnce("menu");  // the last call wins
                log.push_back(SceneManager::Instance().Current()->Name() + " still current");
            }
        },
        [&](LambdaScene&) { log.push_back("exit splash"); });
    RegisterScene("menu", [&](LambdaScene&) { log.push_back("enter menu"); });
    {
        HeadlessApp app;
        app.Start("splash");
        app.Step(3);
        EXPECT_EQ(app.Current()->Name(), "menu");
        // Two more frames would add to this count if the splash's routine were still running.
        const int framesBefore = routineFrames;
        app.Step(2);
        EXPECT_EQ(routineFrames, framesBefore) << "the old scene's routines ended with it";

        SceneManager::Instance().LoadScene("nowhere");
        app.Step();
        EXPECT_EQ(app.Current()->Name(), "menu") << "an unknown scene is ignored";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"enter splash", "splash still current", "exit splash",
                                             "enter menu"}));
    EXPECT_EQ(updates, 2);
    enginetest::ResetEngine();
}

// Starts a scene with one animated cell and keeps a pointer to its animator. The pointer is good
// only while that scene and its node live, so these tests never change scene.
class Animators : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::ResetEngine();
        RegisterScene("board", [](LambdaScene& s) {
            AddBox(s.Root(), "cell", {}, {100, 100}).Animator.emplace();
        });
        _app.Start("board");
        _animator = &*_app.Find("cell")->Animator;
    }
    void TearDown() override { enginetest::ResetEngine(); }
    HeadlessApp _app;
    UiAnimator* _animator = nullptr;
};

TEST_F(Animators, TriggersPlayShortClipsAndReturnToRest) {
    struct Case {
        const char* trigger;
        bool moves, turns;
    };
    // Circle and updown shift the offset and leave the rotation at 0; shake does the reverse.
    for (const Case c :
         {Case{"circle", true, false}, Case{"updown", true, false}, Case{"shake", false, true}}) {
        _animator->SetTrigger(c.trigger);
        _app.Step(8, 0.05);  // 0.4 s in
        EXPECT_TRUE(_animator->Playing()) << c.trigger;
        EXPECT_EQ(_animator->offset != Vec2{}, c.moves) << c.trigger;
        EXPECT_EQ(_animator->rotation != 0, c.turns) << c.trigger;
        // Four more steps make 12 * 0.05 = 0.6 s, the length of each clip, after which offset,
        // scale and rotation are back at rest.
        _app.Step(4, 0.05);
        EXPECT_FALSE(_animator->Playing()) << c.trigger << " ends after 0.6 s";
        EXPECT_EQ(_animator->offset, Vec2{});
        EXPECT_FLOAT_EQ(_animator->scale, 1);
        EXPECT_FLOAT_EQ(_animator->rotation, 0);
    }
}

TEST_F(Animators, IdleStopsAClipAndScaledTimeDrivesThem) {
    _animator->SetTrigger("shake");
    _app.Step(2, 0.05);
    // Idle takes effect at once, without a step, and also undoes the rotation.
    _animator->SetTrigger("idle");
    EXPECT_FALSE(_animator->Playing());
    EXPECT_FLOAT_EQ(_animator->rotation, 0);
    // An unknown trigger is ignored, so the current clip stays idle.
    _animator->SetTrigger("no such clip");
    EXPECT_EQ(_animator->Current(), "idle");

    Scheduler::Instance().SetTimeScale(2);
    _animator->SetTrigger("updown");
    _app.Step(6, 0.05);  // 0.3 real s = 0.6 scaled s
    EXPECT_FALSE(_animator->Playing());

    _animator->SetTrigger("updown");
    _app.Find("cell")->SetActive(false);
    // The same steps that ended the clip above don't end it here, because time doesn't advance it
    // while its node is inactive.
    _app.Step(6, 0.05);
    EXPECT_TRUE(_animator->Playing()) << "an inactive node's clip waits";
}

TEST(HeadlessRichText, StepLaysLabelsOutForHitTests) {
    enginetest::ResetEngine();
    RegisterScene("detail", [](LambdaScene& s) {
        UiNode& desc = AddBox(s.Root(), "desc", {}, {200, 100});
        desc.Rich.emplace();
        // Tags take no character index, so the label holds 金 at 0, the space at 1 and the sprite
        // at 2.
        desc.Rich->markup = "<style=\"yellow\">金</style> <sprite name=\"1001\">";
        desc.Rich->fontSize = 20;
    });
    HeadlessApp app;
    // No Step follows before the hit tests, so Start itself has to leave the label laid out.
    app.Start("detail");
    UiNode* desc = app.Find("desc");
    // Top-left aligned: the first line spans local y 25..50 from x -100.
    EXPECT_EQ(desc->Rich->HitTest({-90, 40}), 0);
    EXPECT_EQ(desc->Rich->CharAt(0), U'金');
    // World (300, 678) is local (-60, 38): 40 from the left edge, beyond the character and the
    // space.
    const int sprite = desc->Rich->HitTest(desc->WorldToLocal({360 - 100 + 40, 640 + 38}));
    ASSERT_EQ(sprite, 2);
    EXPECT_EQ(desc->Rich->SpriteAt(sprite), "1001");
    // The lower right corner has no text, and a miss gives -1.
    EXPECT_EQ(desc->Rich->HitTest({90, -40}), -1);
    enginetest::ResetEngine();
}

}  // namespace
}  // namespace com::ostrune::fennicrest
