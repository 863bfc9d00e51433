// The stored preference file as it is read at start-up.
#include "FuzzSupport.h"
#include "engine/Preferences.h"

using namespace com::ostrune::fennicrest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    Preferences prefs;
    prefs.ReadText(fuzz::Text(data, size), "fuzz input");
    return 0;
}
