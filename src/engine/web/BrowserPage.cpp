#include "engine/web/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/TextFocus.h"

EM_JS(void, fennicrest_first_frame, (), {
    if (Module.fennicrestFirstFrame) Module.fennicrestFirstFrame();
});

namespace {
std::string& FirstScene() {
    static std::string name;
    return name;
}
}  // namespace

using com::ostrune::fennicrest::FindCancelButton;
using com::ostrune::fennicrest::Input;
using com::ostrune::fennicrest::Scene;
using com::ostrune::fennicrest::SceneManager;
using com::ostrune::fennicrest::TextFocus;

// Called by life.pre.js for the back gesture. 1: the game takes it as its back key (it closes
// the top popup or lets a field go); 2: nothing to close on the first screen, the page asks
// before leaving; 0: nothing to close elsewhere, the page stays.
extern "C" EMSCRIPTEN_KEEPALIVE int fennicrest_back() {
    Scene* scene = SceneManager::Instance().Current();
    if (!scene) return 0;
    if (TextFocus::Instance().Focused() || FindCancelButton(scene->Root())) {
        Input::Instance().Queue({Input::EventKind::Escape, {}});
        return 1;
    }
    return scene->Name() == FirstScene() ? 2 : 0;
}
#endif

namespace com::ostrune::fennicrest {

void OnFirstBrowserFrame(const std::string& firstScene) {
#ifdef __EMSCRIPTEN__
    FirstScene() = firstScene;
    fennicrest_first_frame();
#else
    (void)firstScene;
#endif
}

}  // namespace com::ostrune::fennicrest
