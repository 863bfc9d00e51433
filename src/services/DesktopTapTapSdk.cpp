/*
 * Gives each login call its fixed answer before the call returns, so a callback must be ready to
 * run inside it.
 */
#include "services/DesktopTapTapSdk.h"

#include <spdlog/spdlog.h>

namespace com::ostrune::fennicrest {

void DesktopTapTapSdk::Init(const TapTapConfig& config) {
    spdlog::info("{}: TapTap logins are off", NotAvailableMessage);
}

void DesktopTapTapSdk::LoginWithTapTap(UserAnswer answer) {
    answer(std::nullopt, TapTapError{NotAvailableCode, NotAvailableMessage});
}

void DesktopTapTapSdk::GetCurrentUser(UserAnswer answer) {
    // No user and no error: having nobody remembered is not a failure.
    answer(std::nullopt, std::nullopt);
}

void DesktopTapTapSdk::IsAuthenticated(
    const TapTapUser& user, std::function<void(bool, std::optional<TapTapError>)> answer) {
    answer(false, std::nullopt);
}

void DesktopTapTapSdk::Logout(std::function<void()> done) {
    if (done) done();
}

}  // namespace com::ostrune::fennicrest
