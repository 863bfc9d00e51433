#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"

namespace com::ostrune::fennicrest {

class UiNode;

// Every button clicks. One watcher over the pointer plays a click for each click on any button
// of any screen, so a new screen needs no wiring. A button's layout fields may choose:
//   "fields": {"_click": "reroll"}   a clip of its own
//   "fields": {"_click": ""}         none (its press plays a sound of its own)
// Buttons given a ButtonSound (a hover sound, say) are left to it.
class ButtonClicks {
  public:
    static constexpr const char* DefaultClip = "click";
    static constexpr const char* ClipField = "_click";

    static ButtonClicks& Instance();
    // Starts the watcher unless it runs; the audio manager's Initialize calls it.
    void Start();
    void Stop() { _routines.StopAll(); }
    bool Running() const { return _routines.Count() > 0; }

    // The clip a click on `button` plays; empty for none.
    static std::string ClipOf(const UiNode& button);
    // Nodes whose own ButtonSound plays their click (counted: a node may have several).
    void Own(const UiNode* node) { _owned.insert(node); }
    void Release(const UiNode* node) {
        if (auto it = _owned.find(node); it != _owned.end()) _owned.erase(it);
    }

  private:
    ButtonClicks() = default;
    Routine ProcessClicks();

    std::multiset<const UiNode*> _owned;
    // The button the pointer went down on, until the release.
    std::weak_ptr<UiNode> _pressed;
    RoutineGroup _routines;
};

// Gives a button its click and hover sounds. Watches the pointer every frame: the press
// remembers whether the button could be pressed then, so a button that turns interactable
// while held stays silent.
class ButtonSound {
  public:
    ButtonSound(UiNode& node, std::string click, std::string hover = {});
    ~ButtonSound();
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
