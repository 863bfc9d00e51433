#pragma once
#include <string>
#include <string_view>

#include "engine/App.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class Scene;
class UiNode;

// The game without a window: the same scenes, UI tree and routines, driven by the test.
// Installs a headless audio recorder and the fixed-width text measurer; stepping lays the
// labels out so rich-text hit tests answer.
class HeadlessApp {
  public:
    explicit HeadlessApp(const AppOptions& options = {});
    // Ends the current scene and every routine still running on the scheduler.
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // Loads the scene at once (as at start-up) and lays it out.
    void Start(const std::string& scene);
    // Runs frames of `dt` real seconds each (times the options' time scale).
    void Step(int frames = 1, double dt = 1.0 / 60.0);
    // Steps frames until no scene switch or fade is under way, at most `maxFrames`; true when
    // the screen has settled (a LoadScene then takes about 0.4 s of frames).
    bool Settle(int maxFrames = 240, double dt = 1.0 / 60.0);

    // Presses the button at a node path under the current scene root, as a player would: only
    // when it is active in the hierarchy and interactable, and not while the screen fades.
    // False (logged) otherwise.
    bool Press(std::string_view path);
    // Pointer events at a logical point, applied at the next Step.
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    // The mouse wheel turned by `notches` (positive: towards the end of a list) with the pointer
    // at `p`, applied at the next Step.
    void Wheel(Vec2 p, int notches);
    // Down and up at one point, then one frame.
    void Tap(Vec2 p);
    // A drag from `from` to `to`: the press, then `frames` frames of even pointer moves, released
    // with the last one.
    void Drag(Vec2 from, Vec2 to, int frames = 6);
    // The keys, at once (as the window's key events would in the next frame).
    void PressSpace();
    void PressEscape();
    // Focuses the text field at a node path as a tap would (false when it cannot take the
    // focus), then types `utf8` into it; the text arrives at the next Step.
    bool TypeInto(std::string_view path, std::string_view utf8);
    // The input method's composition, an editing key, typed text: applied at the next Step.
    void Compose(std::string_view utf8);
    void Edit(int key, bool shift = false);
    void Type(std::string_view utf8);

    Scene* Current();
    // A node under the current scene root, nullptr when absent.
    UiNode* Find(std::string_view path);
    HeadlessAudio& Audio() { return *_audio; }
    const ITextMeasurer& Measurer() const { return _measurer; }

  private:
    void Lay();

    AppOptions _options;
    HeadlessAudio* _audio = nullptr;
    FixedWidthMeasurer _measurer;
};

}  // namespace com::ostrune::fennicrest
