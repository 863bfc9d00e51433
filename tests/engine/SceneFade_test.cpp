/*
 * Checks how SceneManager changes scenes behind a fade. LoadScene only asks for a change: the
 * steps that follow raise the fade's alpha to 1, the old scene is then swapped for the new one,
 * and the alpha falls back to 0. Taps and keys are dropped all the while. Scenes count their lives
 * in tallies owned by the fixture, which can still be read once a scene is gone. The managers are
 * process-wide, so the engine is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/headless/HeadlessApp.h"

namespace com::ostrune::fennicrest {
namespace {

using enginetest::AddBox;

// Lives outside the scene it describes, since `destroyed` can only be read after that scene has
// gone.
struct Tally {
    int made = 0, entered = 0, exited = 0, destroyed = 0, presses = 0, frames = 0;
};

// Never ends by itself, so its count stands still only once something stops it.
Routine ProcessCountFrames(int& frames) {
    while (true) {
        co_await NextFrame{};
        ++frames;
    }
}

// A scene with one full-screen button that keeps count of its life in a tally.
class CountedScene : public Scene {
  public:
    CountedScene(std::string name, Tally& tally) : _name(std::move(name)), _tally(tally) {
        ++_tally.made;
    }
    ~CountedScene() override { ++_tally.destroyed; }
    std::string Name() const override { return _name; }
    void OnEnter() override {
        ++_tally.entered;
        // The box covers the whole 720 by 1280 screen, so a tap at its centre (360, 640) is sure
        // to meet the button.
        UiNode& bt = AddBox(Root(), "bt", {}, {720, 1280});
        bt.Button.emplace();
        bt.Button->AddHandler([this] { ++_tally.presses; });
        // Started in the scene's own group rather than on the Scheduler directly, so that the
        // routine ends with the scene.
        Routines().Start(ProcessCountFrames(_tally.frames), "ProcessCountFrames");
    }
    void OnExit() override { ++_tally.exited; }

  private:
    std::string _name;
    Tally& _tally;
};

class SceneFadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::ResetEngine();
        for (const char* name : {"a", "b", "c"}) {
            // The factory runs later than this loop. It may keep `name` because the pointer is
            // copied and string literals live as long as the program.
            SceneManager::Instance().Register(
                name, [this, name] { return std::make_unique<CountedScene>(name, _tally[name]); });
        }
        // Comes after the registrations, because a scene is found by its registered name.
        _app.Start("a");
    }
    void TearDown() override { enginetest::ResetEngine(); }

    std::string Name() { return _app.Current()->Name(); }
    // Frames stepped until the named scene is current (at most 100).
    int FramesUntil(const std::string& name) {
        int frames = 0;
        // The limit keeps a change that never comes from looping forever; the caller's comparison
        // then fails on the count.
        while (Name() != name && frames < 100) {
            _app.Step();
            ++frames;
        }
        return frames;
    }
    // 0 leaves the scene clear and 1 covers it completely.
    float Alpha() const { return SceneManager::Instance().FadeAlpha(); }

    HeadlessApp _app;
    // A std::map leaves references to its values valid when others are added, so a scene can hold
    // on to its tally while new names come in.
    std::map<std::string, Tally> _tally;
};

TEST_F(SceneFadeTest, StartIsImmediateAndALoadFadesOutSwitchesOnceAndFadesIn) {
    EXPECT_EQ(Name(), "a");
    EXPECT_FALSE(SceneManager::Instance().Fading());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    // Real time: a fast game does not hurry the fade.
    Scheduler::Instance().SetTimeScale(4);
    Preferences::Instance().SetInt("SoundsOn", 0);

    SceneManager::Instance().LoadScene("b");
    _app.Step();
    // One frame of 1/60 s out of 0.2 s is a twelfth of the way.
    EXPECT_NEAR(Alpha(), 1.0 / 12, 1e-3);
    _app.Tap({360, 640});
    EXPECT_FALSE(_app.Press("bt"));
    EXPECT_EQ(_tally["a"].presses, 0) << "input is ignored while the screen fades";
    // Copied as a number, because the tally itself keeps counting.
    const int framesBefore = _tally["a"].frames;
    EXPECT_EQ(2 + FramesUntil("b"), 12) << "0.2 s at 60 frames a second (the tap took one)";
    EXPECT_GT(_tally["a"].frames, framesBefore) << "the old scene runs on under the fade";
    EXPECT_FLOAT_EQ(Alpha(), 1);

    _app.Tap({360, 640});
    EXPECT_EQ(_tally["b"].presses, 0) << "nor while it fades in";
    // The fade in takes twelve frames as well: the tap used one, these ten make eleven, and the
    // next step ends it.
    _app.Step(10);
    EXPECT_TRUE(SceneManager::Instance().Fading());
    _app.Step();
    EXPECT_FALSE(SceneManager::Instance().Fading());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    _app.Tap({360, 640});
    EXPECT_EQ(_tally["b"].presses, 1);

    const Tally& a = _tally["a"];
    const Tally& b = _tally["b"];
    // Comparing arrays checks the four counts at once: the first scene went through its whole life
    // exactly once, the second has been entered but not left.
    EXPECT_EQ((std::array{a.made, a.entered, a.exited, a.destroyed}), (std::array{1, 1, 1, 1}));
    EXPECT_EQ((std::array{b.made, b.entered, b.exited, b.destroyed}), (std::array{1, 1, 0, 0}));
    const int framesOfA = a.frames;
    _app.Step(3);
    EXPECT_EQ(a.frames, framesOfA) << "the old scene's routines ended with it";
    EXPECT_EQ(Preferences::Instance().GetInt("SoundsOn", 1), 0) << "preferences outlive scenes";
    // Stored preferences would otherwise carry over into other tests.
    Preferences::Instance().DeleteAll();
}

TEST_F(SceneFadeTest, TheLastLoadWinsAndUnknownNamesAreIgnored) {
    SceneManager::Instance().LoadScene("nowhere");
    EXPECT_FALSE(SceneManager::Instance().Fading()) << "no fade for a scene that does not exist";
    SceneManager::Instance().LoadScene("b");
    _app.Step(5);
    // Takes the place of the waiting request for b without restarting the fade, so seven more
    // steps complete the twelve. The unknown name after it must not displace c.
    SceneManager::Instance().LoadScene("c");
    SceneManager::Instance().LoadScene("nowhere");
    EXPECT_EQ(FramesUntil("c") + 5, 12) << "the fade goes on where it was";
    ASSERT_TRUE(_app.Settle());
    // A factory runs only at the switch, so a scene that was replaced before then is never built.
    EXPECT_EQ(_tally["b"].made, 0);
    EXPECT_EQ(_tally["c"].entered, 1);
    EXPECT_EQ(_tally["a"].destroyed, 1);
}

TEST_F(SceneFadeTest, ALoadWhileFadingInTurnsBackFromWhereItIs) {
    SceneManager::Instance().LoadScene("b");
    FramesUntil("b");
    // Six of the twelve frames of the fade in bring the alpha down to about a half.
    _app.Step(6);
    const float halfway = Alpha();
    EXPECT_NEAR(halfway, 0.5, 0.01);
    SceneManager::Instance().LoadScene("c");
    _app.Step();
    EXPECT_GT(Alpha(), halfway);
    // About half of the fade is left, so the switch comes within six more frames; starting again
    // from a clear screen would take twelve.
    EXPECT_LE(FramesUntil("c"), 6);
    ASSERT_TRUE(_app.Settle());
    EXPECT_EQ(_tally["b"].destroyed, 1);
    EXPECT_EQ(_tally["c"].made, 1);
}

// A scene that forwards elsewhere as it enters (a start screen guard).
TEST(SceneFadeForward, ALoadFromOnEnterIsKeptAtStartUpAndAfterAFade) {
    // This test does not use the fixture, so it resets the engine itself at both ends.
    enginetest::ResetEngine();
    std::vector<std::string> entered;
    for (const char* name : {"splash", "main"}) {
        enginetest::RegisterScene(name, [&entered, name](enginetest::LambdaScene&) {
            entered.push_back(name);
            // The number of scenes entered so far decides: the first entry forwards to splash, the
            // third to main, while the second and fourth stay. That ends the chain and gives main,
            // splash, splash, main.
            if (entered.size() == 1 || entered.size() == 3)
                SceneManager::Instance().LoadScene(entered.size() == 1 ? "splash" : "main");
        });
    }
    {
        HeadlessApp app;
        app.Start("main");  // forwards to the start screen
        ASSERT_TRUE(app.Settle());
        EXPECT_EQ(app.Current()->Name(), "splash");
        SceneManager::Instance().LoadScene("splash");  // enters, then forwards to main
        ASSERT_TRUE(app.Settle());
        EXPECT_EQ(app.Current()->Name(), "main");
    }
    EXPECT_EQ(entered, (std::vector<std::string>{"main", "splash", "splash", "main"}));
    enginetest::ResetEngine();
}

TEST_F(SceneFadeTest, KeysAreIgnoredWhileFading) {
    int escapes = 0;
    Input::Instance().SetEscapeHandler([&] { ++escapes; });
    Input::Instance().SetSpaceTarget(_app.Find("bt"));
    SceneManager::Instance().LoadScene("b");
    // The fade is already under way after this step, so both keys fall into it.
    _app.Step();
    _app.PressSpace();
    _app.PressEscape();
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(_tally["a"].presses, 0);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
