#pragma once

namespace com::ostrune::fennicrest {

// The data folder of the browser build lives in IndexedDB: the page loads it before the game
// starts, and a written file is kept only once it has been copied back. Asks for that copy
// (coalesced: one runs at a time, the last request is never lost). Does nothing elsewhere.
void CommitStorage();

}  // namespace com::ostrune::fennicrest
