#include <spdlog/spdlog.h>

#include <algorithm>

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
    if (!Has(name)) {
        spdlog::error("Scene \"{}\" is not registered", name);
        return;
    }
    _pending = name;
    _atOnce = !_current;
    // A fade-in under way turns back from where it is.
    if (_current) _fade = Fade::Out;
}

void SceneManager::LoadSceneAtOnce(const std::string& name) {
    if (!Has(name)) {
        spdlog::error("Scene \"{}\" is not registered", name);
        return;
    }
    _pending = name;
    _atOnce = true;
}

void SceneManager::Tick(double realDelta) {
    // Frame lengths that add up to the fade exactly must end it on that frame.
    constexpr double Slack = 1e-6;
    const double step = realDelta / FadeSeconds;
    if (_fade == Fade::Out) {
        _fadeAlpha += step;
        if (_fadeAlpha > 1 - Slack) _fadeAlpha = 1;
    } else if (_fade == Fade::In) {
        _fadeAlpha -= step;
        if (_fadeAlpha < Slack) {
            _fadeAlpha = 0;
            _fade = Fade::None;
        }
    }
}

void SceneManager::EndOfFrame() {
    if (_pending.empty()) return;
    if (!_atOnce && !(_fade == Fade::Out && _fadeAlpha >= 1)) return;
    const bool faded = !_atOnce;
    _atOnce = false;
    // Before the switch: a new scene may ask for another one as it enters.
    _fade = faded ? Fade::In : Fade::None;
    _fadeAlpha = faded ? 1 : 0;
    Switch(std::exchange(_pending, {}));
}

void SceneManager::Switch(const std::string& name) {
    auto it = _factories.find(name);
    if (it == _factories.end()) {
        spdlog::error("Scene \"{}\" is not registered", name);
        return;
    }
    DestroyCurrent();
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
    DestroyCurrent();
    _pending.clear();
    _atOnce = false;
    _fade = Fade::None;
    _fadeAlpha = 0;
}

void SceneManager::DestroyCurrent() {
    if (!_current) return;
    _current->OnExit();
    // Before the panels go: a suspended routine must not outlive what it points into.
    _current->Routines().StopAll();
    _current.reset();
}

void SceneManager::Reset() {
    Unload();
    _factories.clear();
}

}  // namespace com::ostrune::fennicrest
