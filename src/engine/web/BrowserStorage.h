#pragma once

namespace com::ostrune::fennicrest {

// The data folder of the browser build lives in IndexedDB: the page loads it before the game
// starts, and a written file is kept only once it has been copied back. Asks for that copy
// (coalesced: one runs at a time, the last request is never lost). Does nothing elsewhere.
void CommitStorage();
// The browser's storage refuses the game's files: it could not be read at the start (nothing
// is then written over it), or the last copy failed (refused, the store full). Files still
// reach the page's memory, so the game plays on. Always false elsewhere.
bool StorageFailing();

}  // namespace com::ostrune::fennicrest
