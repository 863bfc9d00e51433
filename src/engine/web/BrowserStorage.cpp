#include "engine/web/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's storage script (storage.pre.js) mounts the data folder and defines the commit.
EM_JS(void, fennicrest_commit_storage, (), {
    if (Module.fennicrestCommitStorage) Module.fennicrestCommitStorage();
});
EM_JS(int, fennicrest_storage_failing, (),
      { return Module.fennicrestStorageFailing && Module.fennicrestStorageFailing() ? 1 : 0; });
#endif

namespace com::ostrune::fennicrest {

void CommitStorage() {
#ifdef __EMSCRIPTEN__
    fennicrest_commit_storage();
#endif
}

bool StorageFailing() {
#ifdef __EMSCRIPTEN__
    return fennicrest_storage_failing() != 0;
#else
    return false;
#endif
}

}  // namespace com::ostrune::fennicrest
