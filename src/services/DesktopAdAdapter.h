#pragma once
#include "services/IAdAdapter.h"

namespace com::ostrune::fennicrest {

// No advertising SDK on the desktop: nothing loads, nothing shows. The advertising manager grants
// rewards at once there and never asks this adapter; it answers all the same.
class DesktopAdAdapter : public IAdAdapter {
  public:
    void Initialize(const std::string& userId) override {}
    void LoadRewardVideo(std::function<void(bool)> onLoaded) override;
    void ShowRewardVideo(std::function<void(bool)> onClosed) override;
};

}  // namespace com::ostrune::fennicrest
