/*
 * Answers with the pretended value if one is set, though App::IsTablet() runs either way.
 */
#include "services/Platform.h"

#include "engine/App.h"

namespace com::ostrune::fennicrest {

bool Platform::IsPhoneOrTablet() {
    return _pretend.value_or(App::IsTablet());
}

}  // namespace com::ostrune::fennicrest
