#include "engine/web/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's storage script (storage.pre.js) mounts the data folder and defines the commit.
EM_JS(void, fennicrest_commit_storage, (), {
    if (Module.fennicrestCommitStorage) Module.fennicrestCommitStorage();
});
#endif

namespace com::ostrune::fennicrest {

void CommitStorage() {
#ifdef __EMSCRIPTEN__
    fennicrest_commit_storage();
#endif
}

}  // namespace com::ostrune::fennicrest
