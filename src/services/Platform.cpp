/*
 * Answers the device question from the host unless an override is set.
 */
#include "services/Platform.h"

#include "engine/HostPlatform.h"

namespace com::ostrune::fennicrest {

bool Platform::IsPhoneOrTablet() {
    return _pretend.value_or(HostPlatform::Current().IsTablet());
}

}  // namespace com::ostrune::fennicrest
