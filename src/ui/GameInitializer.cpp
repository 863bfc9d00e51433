#include "ui/GameInitializer.h"

#include "engine/Scene.h"

namespace com::ostrune::fennicrest {

bool GameInitializer::Check(const std::string& scene) {
    // Without a start screen (tests of one scene) there is nowhere to forward to.
    auto& scenes = SceneManager::Instance();
    if (!_ready && scene != SplashScene && scenes.Has(SplashScene)) {
        scenes.LoadScene(SplashScene);
        return false;
    }
    _ready = true;
    return true;
}

}  // namespace com::ostrune::fennicrest
