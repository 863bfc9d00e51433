#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// A screen of the game. Its routines and its UI tree end with it.
class Scene {
  public:
    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual std::string Name() const = 0;
    virtual void OnEnter() {}
    // Once per frame before the routines run; dt in scaled seconds.
    virtual void Update(double dt) {}
    virtual void OnExit() {}

    // Full-screen root node, 720x1280, anchored to the whole logical screen.
    UiNode& Root() { return *_root; }
    const UiNodePtr& RootPtr() const { return _root; }
    // Routines owned by the scene: stopped before it is destroyed.
    RoutineGroup& Routines() { return _routines; }

  private:
    UiNodePtr _root;
    RoutineGroup _routines;
};

class SceneManager {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    // Seconds of real time the screen takes to fade to black, and again to fade back in.
    static constexpr double FadeSeconds = 0.2;

    static SceneManager& Instance();

    void Register(std::string name, Factory factory);
    bool Has(const std::string& name) const { return _factories.count(name) > 0; }
    // Fades the screen to black, switches at the end of the frame the fade completes, then
    // fades the new scene in. The last call before the switch wins; an unknown name is logged
    // and ignored. Without a current scene it switches at the end of the frame.
    void LoadScene(const std::string& name);
    // Switches at the end of this frame with no fade (start-up, tests).
    void LoadSceneAtOnce(const std::string& name);
    Scene* Current() { return _current.get(); }
    // Name of the scene a LoadScene asked for, empty when none waits.
    const std::string& PendingName() const { return _pending; }
    // Moves the fade on by `realDelta` unscaled seconds (once a frame, before input).
    void Tick(double realDelta);
    // Opacity of the black over the scene, 0..1; the window draws it above everything.
    float FadeAlpha() const { return static_cast<float>(_fadeAlpha); }
    // A fade out or in is running: input is ignored meanwhile.
    bool Fading() const { return _fade != Fade::None; }
    // Runs the switch asked for once it is due: the old scene's OnExit, its routines stop, it is
    // destroyed; then the new one is made and entered.
    void EndOfFrame();
    // Exits and destroys the current scene now, dropping any switch or fade under way (shutdown).
    void Unload();
    // Unload and forget every registration (tests).
    void Reset();

  private:
    enum class Fade { None, Out, In };

    void Switch(const std::string& name);
    void DestroyCurrent();

    std::map<std::string, Factory> _factories;
    std::unique_ptr<Scene> _current;
    std::string _pending;
    bool _atOnce = false;
    Fade _fade = Fade::None;
    double _fadeAlpha = 0;
};

}  // namespace com::ostrune::fennicrest
