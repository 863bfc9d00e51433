// The archive as the game reads it: the start-up load, then the resume of a stored run into a
// real session, played on through one spin.
#include "FuzzSupport.h"
#include "app/sim/ArchiveCheck.h"

using namespace com::ostrune::fennicrest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    ArchiveCheck::Run(std::string(fuzz::Text(data, size)), 1);
    return 0;
}
