#include "services/AnalyticsManager.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "core/GameController.h"
#include "services/Platform.h"
#include "services/TapTapManager.h"

namespace com::ostrune::fennicrest {

AnalyticsManager& AnalyticsManager::Instance() {
    static AnalyticsManager* manager = new AnalyticsManager();  // never destroyed
    return *manager;
}

void AnalyticsManager::Install() {
    PlayScreens::Current().Analytics = &Instance();
}

std::string AnalyticsManager::GetChannel() {
    if (!Platform::IsPhoneOrTablet()) return DevChannel;
    try {
        if (!ChannelReader) throw std::runtime_error("no channel reader in this build");
        std::string channel = ChannelReader();
        spdlog::info("get channelId with helper = {}", channel);
        return channel;
    } catch (const std::exception& e) {
        spdlog::error("Reading the channel failed: {}", e.what());
    } catch (...) {
        spdlog::error("Reading the channel failed");
    }
    return DevChannel;
}

void AnalyticsManager::OnLoginSuccess(const std::string& profileId, ProfileType type,
                                      const std::string& nickName, Gender sex, int age) {
    auto& tapDb = TapTapManager::Instance().Sdk();
    tapDb.SetTapDbUser(profileId);
    tapDb.SetTapDbName(nickName);
    tapDb.SetTapDbServer(std::string(ProfileTypeName(type)));
}

void AnalyticsManager::BuildLevelParams() {
    if (auto* controller = GameController::InstancePtr()) controller->UpdateTraceInfo();
}

}  // namespace com::ostrune::fennicrest
