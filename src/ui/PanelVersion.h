#pragma once
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The application's version in a corner: "V" and the version text.
class PanelVersion {
  public:
    static inline PanelVersion* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelVersion(UiNode& root);
    ~PanelVersion();
    PanelVersion(const PanelVersion&) = delete;
    PanelVersion& operator=(const PanelVersion&) = delete;

    UiNode& Label() const { return *_lbVersion; }

  private:
    UiNode* _lbVersion;
};

}  // namespace com::ostrune::fennicrest
