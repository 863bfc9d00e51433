// The verification service's request framing: any bytes, in pieces of any size, end in a whole
// request that lies inside what was sent, or a refusal with one of its statuses, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/verify/RequestFramer.h"

using namespace com::ostrune::fennicrest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t piece = 1 + data[0] % 64;  // how the bytes come off the network
    const std::string sent(reinterpret_cast<const char*>(data + 1), size - 1);
    RequestFramer framer(512, 256);
    std::string pending;
    for (size_t at = 0; at < sent.size(); at += piece) {
        pending += sent.substr(at, piece);
        const Framing f = framer.Examine(pending);
        if (f.state == Framing::State::Complete) {
            if (f.length == 0 || f.length > pending.size()) std::abort();
            pending.erase(0, f.length);
            framer.Reset();
        } else if (f.state == Framing::State::Refused) {
            if (f.status != 400 && f.status != 413 && f.status != 431) std::abort();
            return 0;
        }
    }
    return 0;
}
