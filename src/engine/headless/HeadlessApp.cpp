/*
 * Runs the game without a window: it installs its own audio backend and text measurer in the
 * global slots, loads a scene and advances frames on demand. Pointer, wheel and text calls only
 * queue events and leave the stepping to the caller, while Tap and Drag also step. The state it
 * sets up is global, so two instances alive together would overwrite each other's setup.
 */
#include "engine/headless/HeadlessApp.h"
#include "engine/HostPlatform.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/Assets.h"
#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextFocus.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

HeadlessApp::HeadlessApp(const AppOptions& options) : _options(options) {
    if (!options.assetsDir.empty()) SetAssetsDir(options.assetsDir);
    if (!options.dataFolder.empty()) HostPlatform::SetDataFolder(options.dataFolder);
    auto audio = std::make_unique<HeadlessAudio>(&Scheduler::Instance());
    // Ownership moves to Audio below; the raw pointer keeps the headless type within reach.
    _audio = audio.get();
    Audio::SetBackend(std::move(audio));
    ITextMeasurer::SetCurrent(&_measurer);
    Input::Instance().Reset();
}

HeadlessApp::~HeadlessApp() {
    // The scene leaves first, while audio, input and the measurer are still in place for its
    // OnExit. The measurer slot is cleared later because it points at a member of this object.
    SceneManager::Instance().Unload();
    Scheduler::Instance().StopAll();
    Input::Instance().Reset();
    TextFocus::Instance().Focus(nullptr);
    ITextMeasurer::SetCurrent(nullptr);
    Audio::SetBackend(nullptr);
}

void HeadlessApp::Start(const std::string& scene) {
    SceneManager::Instance().LoadSceneAtOnce(scene);
    // Makes the pending switch here, without a frame or a fade, so the scene has entered when
    // Start returns.
    SceneManager::Instance().EndOfFrame();
    Lay();
}

void HeadlessApp::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        FrameLoop::RunFrame(dt * _options.timeScale);
        Lay();
        FrameLoop::EndFrame();
    }
    // Once more, so the labels also match what the last EndFrame left; with `frames` at 0 this is
    // all that happens.
    Lay();
}

bool HeadlessApp::Settle(int maxFrames, double dt) {
    auto& scenes = SceneManager::Instance();
    for (int i = 0; i < maxFrames && (scenes.Fading() || !scenes.PendingName().empty()); ++i) {
        Step(1, dt);
    }
    // Checked again because the loop may also stop at `maxFrames`.
    return !scenes.Fading() && scenes.PendingName().empty();
}

void HeadlessApp::Lay() {
    if (Scene* scene = Current()) FrameLoop::LayoutLabels(scene->Root(), _measurer);
}

bool HeadlessApp::Press(std::string_view path) {
    UiNode* node = Find(path);
    if (!node) {
        spdlog::warn("Press: no node at \"{}\"", path);
        return false;
    }
    if (!node->Button) {
        spdlog::warn("Press: \"{}\" has no button", path);
        return false;
    }
    if (Input::Instance().Blocked()) {
        spdlog::info("Press: \"{}\" while the screen fades", path);
        return false;
    }
    if (!PressNode(*node)) {
        spdlog::info("Press: \"{}\" is inactive or not interactable", path);
        return false;
    }
    return true;
}

void HeadlessApp::PointerDown(Vec2 p) {
    Input::Instance().Queue({Input::EventKind::PointerDown, p});
}

void HeadlessApp::PointerMove(Vec2 p) {
    Input::Instance().Queue({Input::EventKind::PointerMove, p});
}

void HeadlessApp::PointerUp(Vec2 p) {
    Input::Instance().Queue({Input::EventKind::PointerUp, p});
}

void HeadlessApp::Wheel(Vec2 p, int notches) {
    // The wheel event carries no position, so the move before it puts the pointer at `p`.
    PointerMove(p);
    Input::Instance().Queue({Input::EventKind::Wheel, {}, {}, notches});
}

void HeadlessApp::Tap(Vec2 p) {
    PointerDown(p);
    PointerUp(p);
    Step();
}

void HeadlessApp::Drag(Vec2 from, Vec2 to, int frames) {
    // At least one, or the loop would not run and the pointer would stay down.
    frames = std::max(frames, 1);
    PointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / frames;
        const Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        PointerMove(at);
        // The release shares the last move's frame: x from 0 to 100 over 4 frames visits 25, 50,
        // 75 and 100, in 5 steps with the press.
        if (i == frames) PointerUp(at);
        Step();
    }
}

void HeadlessApp::PressSpace() {
    Input::Instance().PressSpace();
}

void HeadlessApp::PressEscape() {
    Input::Instance().PressEscape();
}

bool HeadlessApp::TypeInto(std::string_view path, std::string_view utf8) {
    UiNode* node = Find(path);
    if (!node || !node->TextInput || !node->ActiveInHierarchy() || !node->TextInput->interactable) {
        spdlog::warn("TypeInto: \"{}\" is no text field that can take the focus", path);
        return false;
    }
    // The focus moves now, but the text waits in the queue, so the caller still has to Step.
    TextFocus::Instance().Focus(node);
    Type(utf8);
    return true;
}

void HeadlessApp::Compose(std::string_view utf8) {
    Input::Instance().Queue({Input::EventKind::Compose, {}, std::string(utf8)});
}

void HeadlessApp::Edit(int key, bool shift) {
    Input::Instance().Queue({Input::EventKind::Edit, {}, {}, key, shift});
}

void HeadlessApp::Type(std::string_view utf8) {
    Input::Instance().Queue({Input::EventKind::Text, {}, std::string(utf8)});
}

Scene* HeadlessApp::Current() {
    return SceneManager::Instance().Current();
}

UiNode* HeadlessApp::Find(std::string_view path) {
    Scene* scene = Current();
    return scene ? scene->Root().Find(path) : nullptr;
}

}  // namespace com::ostrune::fennicrest
