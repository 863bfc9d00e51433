#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest::enginetest {

// A scene whose content and per-frame work come from the test.
class LambdaScene : public Scene {
  public:
    LambdaScene(std::string name, std::function<void(LambdaScene&)> enter,
                std::function<void(LambdaScene&, double)> update = {},
                std::function<void(LambdaScene&)> exit = {})
        : _name(std::move(name)),
          _enter(std::move(enter)),
          _update(std::move(update)),
          _exit(std::move(exit)) {}

    std::string Name() const override { return _name; }
    void OnEnter() override {
        if (_enter) _enter(*this);
    }
    void Update(double dt) override {
        if (_update) _update(*this, dt);
    }
    void OnExit() override {
        if (_exit) _exit(*this);
    }

  private:
    std::string _name;
    std::function<void(LambdaScene&)> _enter;
    std::function<void(LambdaScene&, double)> _update;
    std::function<void(LambdaScene&)> _exit;
};

inline void RegisterScene(const std::string& name, std::function<void(LambdaScene&)> enter,
                          std::function<void(LambdaScene&, double)> update = {},
                          std::function<void(LambdaScene&)> exit = {}) {
    SceneManager::Instance().Register(
        name, [=] { return std::make_unique<LambdaScene>(name, enter, update, exit); });
}

// A node with a fixed-size rect at a position of its parent's centre.
inline UiNode& AddBox(UiNode& parent, const std::string& name, Vec2 pos, Vec2 size) {
    UiNode& n = parent.AddChild(name);
    n.Position = pos;
    n.Size = size;
    return n;
}

// Every engine test starts from a quiet scheduler at time scale 1 and no scenes.
inline void ResetEngine() {
    Scheduler::Instance().StopAll();
    Scheduler::Instance().SetTimeScale(1);
    Scheduler::Instance().ClearLastError();
    SceneManager::Instance().Reset();
}

}  // namespace com::ostrune::fennicrest::enginetest
