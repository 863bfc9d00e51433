#include "services/AdManager.h"

#include <spdlog/spdlog.h>

namespace com::ostrune::fennicrest {

AdManager& AdManager::Instance() {
    static AdManager manager;
    return manager;
}

void AdManager::PlayRewardVideo(const std::string& src, std::function<void(bool)> onFinish) {
    _requests.push_back(src);
    if (Player) {
        Player(src, std::move(onFinish));
        return;
    }
    spdlog::info("Rewarded video \"{}\": no advertising SDK yet, the reward is granted", src);
    if (onFinish) onFinish(true);
}

}  // namespace com::ostrune::fennicrest
