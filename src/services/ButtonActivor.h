#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class UiNode;
class UiButton;

// Switches a button and its texts and images between the enabled and the disabled look.
class ButtonActivor {
  public:
    struct TargetImage {
        UiNode* img = nullptr;
        std::string normal;
        std::string disable;
    };

    // `node` carries the button; its texts are the active ones below it, itself included.
    ButtonActivor(UiNode& node, Color clrNormal, Color clrDisable,
                  std::vector<TargetImage> imgs = {});

    bool Interactive() const;
    void SetInteractive(bool on);

  private:
    UiNode* _node;
    Color _clrnormal;
    Color _clrDisable;
    std::vector<TargetImage> _imgs;
    UiButton* _bt;
};

}  // namespace com::ostrune::fennicrest
