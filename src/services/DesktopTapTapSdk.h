/*
 * Fills the SDK interface with fixed answers: login calls get theirs at once, while the
 * anti-addiction and TapDB calls do nothing. It holds no state, so the calls may come in any
 * order.
 */
#pragma once
#include "services/ITapTapSdk.h"

namespace com::ostrune::fennicrest {

// No TapTap SDK on the desktop: no user is remembered, a login fails with an SDK error, and
// nothing is sent anywhere.
class DesktopTapTapSdk : public ITapTapSdk {
  public:
    // A failed login carries this code; the error keeps its default fromSdk of true, so it counts
    // as the SDK's own.
    static constexpr int NotAvailableCode = -1;
    static constexpr const char* NotAvailableMessage = "TapTap SDK is not available here";

    bool Available() const override { return false; }
    void Init(const TapTapConfig& config) override;
    void LoginWithTapTap(UserAnswer answer) override;
    void GetCurrentUser(UserAnswer answer) override;
    void IsAuthenticated(const TapTapUser& user,
                         std::function<void(bool, std::optional<TapTapError>)> answer) override;
    void Logout(std::function<void()> done) override;
    // Neither callback is kept or called, so code waiting here for a verdict would wait forever.
    void InitAntiAddiction(const AntiAddictionConfig& config,
                           std::function<void(int, const std::string&)> onMessage,
                           std::function<void(const std::string&)> onException) override {}
    void StartAntiAddiction(const std::string& userIdentifier, bool isTapUser) override {}
    void SetTapDbUser(const std::string& userId) override {}
    void SetTapDbName(const std::string& name) override {}
    void SetTapDbServer(const std::string& server) override {}
};

}  // namespace com::ostrune::fennicrest
