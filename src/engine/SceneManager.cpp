#include <spdlog/spdlog.h>

#include "engine/Input.h"
#include "engine/Scene.h"

namespace com::ostrune::fennicrest {

SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::Register(std::string name, Factory factory) {
    _factories[std::move(name)] = std::move(factory);
}

void SceneManager::LoadScene(const std::string& name) {
    _pending = name;
}

void SceneManager::EndOfFrame() {
    if (_pending.empty()) return;
    const std::string name = std::exchange(_pending, {});
    auto it = _factories.find(name);
    if (it == _factories.end()) {
        spdlog::error("Scene \"{}\" is not registered", name);
        return;
    }
    Unload();
    Input::Instance().ClearTargets();
    _current = it->second();
    if (!_current) {
        spdlog::error("Scene \"{}\" could not be created", name);
        return;
    }
    spdlog::info("Scene \"{}\" loaded", name);
    _current->OnEnter();
}

void SceneManager::Unload() {
    if (!_current) return;
    _current->OnExit();
    // Before the panels go: a suspended routine must not outlive what it points into.
    _current->Routines().StopAll();
    _current.reset();
}

void SceneManager::Reset() {
    Unload();
    _pending.clear();
    _factories.clear();
}

}  // namespace com::ostrune::fennicrest
