#pragma once
#include <string>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"

namespace com::ostrune::fennicrest {

class UiNode;

// Gives a button its click and hover sounds. Watches the pointer every frame: the press
// remembers whether the button could be pressed then, so a button that turns interactable
// while held stays silent.
class ButtonSound {
  public:
    ButtonSound(UiNode& node, std::string click, std::string hover = {});
    ~ButtonSound() { _routines.StopAll(); }
    ButtonSound(const ButtonSound&) = delete;
    ButtonSound& operator=(const ButtonSound&) = delete;

    void OnPointerDown();
    void OnPointerClick();
    void OnPointerEnter();

    // Remembered at the last pointer press on the node.
    bool interactable = false;

  private:
    Routine ProcessPointer();
    bool Selectable() const;
    bool Over() const;

    UiNode* _node;
    std::string _click;
    std::string _hover;
    bool _wasOver = false;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
