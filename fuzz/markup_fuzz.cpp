// The designer markup of descriptions, decoded with the shipped tables, and the renderer's
// markup it turns into.
#include "FuzzSupport.h"
#include "data/Extensions.h"
#include "engine/ui/RichMarkup.h"

using namespace com::ostrune::fennicrest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    std::string_view text = fuzz::Text(data, size);
    std::string decoded = Extensions::DecodeSymbolString(text);
    ParseRichText(decoded, Color{});
    ParseRichText(text, Color{});
    Extensions::ToIntArray(text);
    return 0;
}
