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

    static SceneManager& Instance();

    void Register(std::string name, Factory factory);
    bool Has(const std::string& name) const { return _factories.count(name) > 0; }
    // Deferred: switches at the end of the frame. The last call of a frame wins.
    void LoadScene(const std::string& name);
    Scene* Current() { return _current.get(); }
    // Name of the scene a LoadScene asked for, empty when none waits.
    const std::string& PendingName() const { return _pending; }
    // Runs the switch asked for: the old scene's OnExit, its routines stop, it is destroyed; then
    // the new one is made and entered. An unknown name is logged and ignored.
    void EndOfFrame();
    // Exits and destroys the current scene now (shutdown).
    void Unload();
    // Unload and forget every registration (tests).
    void Reset();

  private:
    std::map<std::string, Factory> _factories;
    std::unique_ptr<Scene> _current;
    std::string _pending;
};

}  // namespace com::ostrune::fennicrest
