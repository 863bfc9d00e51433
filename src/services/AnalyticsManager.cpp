/*
 * Turns each reported moment into a hook name with text arguments and passes it to Observer. Hooks
 * about a level or a video first have the current level statistics refreshed, while those for
 * login, registration, pages and level choice do not. A successful login also identifies the
 * player to TapDB before the observer is told. Reading the channel is independent of the hooks and
 * falls back to DevChannel on failure.
 */
#include "services/AnalyticsManager.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "services/Platform.h"
#include "services/TapTapManager.h"

namespace com::ostrune::fennicrest {

AnalyticsManager& AnalyticsManager::Instance() {
    static AnalyticsManager* manager = new AnalyticsManager();  // never destroyed
    return *manager;
}

std::string AnalyticsManager::GetChannel() {
    if (!Platform::IsPhoneOrTablet()) return DevChannel;
    try {
        // Calling an empty std::function would throw as well; the explicit test puts a clear
        // reason in the log and takes the same path to DevChannel.
        if (!ChannelReader) throw std::runtime_error("no channel reader in this build");
        std::string channel = ChannelReader();
        spdlog::info("get channelId with helper = {}", channel);
        return channel;
    } catch (const std::exception& e) {
        spdlog::error("Reading the channel failed: {}", e.what());
    } catch (...) {
        // Reached for exceptions not derived from std::exception, which offer no text to log.
        spdlog::error("Reading the channel failed");
    }
    return DevChannel;
}

namespace {
std::string Text(ProfileType type) {
    return std::string(ProfileTypeName(type));
}
std::string Text(const std::vector<int>& ids) {
    std::string text;
    // The separator is added only once there is text: 3, 7, 12 give "3,7,12", and an empty list
    // gives an empty string.
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}
}  // namespace

void AnalyticsManager::Tell(const char* hook, std::vector<std::string> args) {
    // With no observer set the event is simply dropped.
    if (Observer) Observer(Event{hook, std::move(args)});
}

void AnalyticsManager::OnLoginStart(ProfileType type) {
    Tell("OnLoginStart", {Text(type)});
}

void AnalyticsManager::OnLoginFail(ProfileType type, LoginResult result) {
    // The profile type is sent by name but the result as its enum number, so renumbering
    // LoginResult changes what observers see.
    Tell("OnLoginFail", {Text(type), std::to_string(static_cast<int>(result))});
}

void AnalyticsManager::OnRegistSuccess(const std::string& profileId, ProfileType type,
                                       const std::string& nickName, Gender sex, int age) {
    Tell("OnRegistSuccess", {profileId, Text(type), nickName, std::to_string(static_cast<int>(sex)),
                             std::to_string(age)});
}

void AnalyticsManager::OnPageBegin(const std::string& page) {
    Tell("OnPageBegin", {page});
}
void AnalyticsManager::OnPageEnd(const std::string& page) {
    Tell("OnPageEnd", {page});
}
void AnalyticsManager::OnLevelChoose(const std::string& level) {
    Tell("OnLevelChoose", {level});
}

void AnalyticsManager::OnLevelBegin() {
    // Refreshed before Tell, here and in the hooks below, so that an observer looking at the
    // statistics finds the values of this moment.
    BuildLevelParams();
    Tell("OnLevelBegin");
}
void AnalyticsManager::OnTaskBegin() {
    BuildLevelParams();
    Tell("OnTaskBegin");
}
void AnalyticsManager::OnTaskEnd() {
    BuildLevelParams();
    Tell("OnTaskEnd");
}
void AnalyticsManager::OnRevival() {
    BuildLevelParams();
    Tell("OnRevival");
}
void AnalyticsManager::OnLevelEnd(const std::string& reason) {
    BuildLevelParams();
    Tell("OnLevelEnd", {reason});
}
void AnalyticsManager::OnUnlockLevel(const std::string& level) {
    BuildLevelParams();
    Tell("OnUnlockLevel", {level});
}
void AnalyticsManager::OnUseRemove(const std::string& name) {
    BuildLevelParams();
    Tell("OnUseRemove", {name});
}
void AnalyticsManager::OnUseItem(const std::string& name) {
    BuildLevelParams();
    Tell("OnUseItem", {name});
}
void AnalyticsManager::OnUseReroll() {
    BuildLevelParams();
    Tell("OnUseReroll");
}
void AnalyticsManager::OnSymbolPick(const std::vector<int>& options, int pick) {
    BuildLevelParams();
    // The list travels as one argument: options 4, 9, 2 with pick 9 give "4,9,2" and "9".
    Tell("OnSymbolPick", {Text(options), std::to_string(pick)});
}
void AnalyticsManager::OnSymbolPass(const std::vector<int>& options) {
    BuildLevelParams();
    Tell("OnSymbolPass", {Text(options)});
}
// AdManager's video routine calls this once per request it serves, followed by at most one of
// OnVideoNone, OnVideoOK and OnVideoExit.
void AnalyticsManager::OnVideoRequest(const std::string& src) {
    BuildLevelParams();
    Tell("OnVideoRequest", {src});
}
void AnalyticsManager::OnVideoNone(const std::string& src) {
    BuildLevelParams();
    Tell("OnVideoNone", {src});
}
// AdManager passes whole seconds since the request, waiting for the load included.
void AnalyticsManager::OnVideoOK(const std::string& src, int playTime) {
    BuildLevelParams();
    Tell("OnVideoOK", {src, std::to_string(playTime)});
}
void AnalyticsManager::OnVideoExit(const std::string& src, int playTime) {
    BuildLevelParams();
    Tell("OnVideoExit", {src, std::to_string(playTime)});
}

void AnalyticsManager::OnLoginSuccess(const std::string& profileId, ProfileType type,
                                      const std::string& nickName, Gender sex, int age) {
    auto& tapDb = TapTapManager::Instance().Sdk();
    tapDb.SetTapDbUser(profileId);
    tapDb.SetTapDbName(nickName);
    // The server field carries the name of the login type.
    tapDb.SetTapDbServer(Text(type));
    Tell("OnLoginSuccess", {profileId, Text(type), nickName, std::to_string(static_cast<int>(sex)),
                            std::to_string(age)});
}

void AnalyticsManager::BuildLevelParams() {
    // Current() may be null, in which case nothing is refreshed, so the hooks can also be called
    // when no level statistics exist.
    if (auto* statistics = ILevelStatistics::Current()) statistics->RefreshLevelStatistics();
}

}  // namespace com::ostrune::fennicrest
