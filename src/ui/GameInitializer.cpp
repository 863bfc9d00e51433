#include "ui/GameInitializer.h"

#include "engine/Scene.h"

namespace com::ostrune::fennicrest {

bool GameInitializer::Check(const std::string& scene) {
    if (!_ready && scene != SplashScene) {
        SceneManager::Instance().LoadScene(SplashScene);
        return false;
    }
    _ready = true;
    return true;
}

}  // namespace com::ostrune::fennicrest
