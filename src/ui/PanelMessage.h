#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The overlay of every screen: short tips that fade out, and yes/no questions.
class PanelMessage {
  public:
    static constexpr double DefaultDuration = 2;
    // The share of a tip's time in which it fades out.
    static constexpr float FadeShare = 0.2f;
    static constexpr const char* DangerSprite = "btn_cancel";

    static inline PanelMessage* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelMessage(UiNode& root);
    ~PanelMessage();
    PanelMessage(const PanelMessage&) = delete;
    PanelMessage& operator=(const PanelMessage&) = delete;

    // Reachable from everywhere; only logged while no scene has the overlay.
    // A tip for `duration` seconds of game time, with the error sound; a new one replaces it.
    static void ShowTip(const std::string& msg, double duration = DefaultDuration);
    // The same tip without the error sound: a note that answers a tap (an icon's name).
    static void ShowNote(const std::string& msg, double duration = DefaultDuration);
    // `onClose(true)` on yes, false on no; a second question replaces the first's callback.
    // A destructive question (all progress lost) shows its yes in red.
    static void ShowYesNo(const std::string& msg, std::function<void(bool)> onClose,
                          bool destructive = false);

    void Tip(const std::string& msg, double duration, bool error = true);
    void YesNo(const std::string& msg, std::function<void(bool)> onClose, bool destructive = false);
    // One frame of the tip's fade; what the per-frame update runs.
    void Update();
    bool UpdateEnabled() const { return _updating; }

    UiNode& Root() const { return *_root; }
    UiNode& TipNode() const { return *_tip; }
    UiNode& TipLabel() const { return *_lbTip; }
    UiNode& TipImage() const { return *_imgTip; }
    UiNode& Box() const { return *_box; }
    UiNode& YesButton() const { return *_btYes; }
    UiNode& NoButton() const { return *_btNo; }
    UiNode& BoxLabel() const { return *_lbBox; }
    double HideTime() const { return _hideTime; }
    double Duration() const { return _duration; }

  private:
    void EnableUpdate(bool on);
    Routine ProcessUpdate();

    UiNode* _root;
    UiNode* _tip;
    UiNode* _lbTip;
    UiNode* _imgTip;
    UiNode* _box;
    UiNode* _boxContent;
    UiNode* _btYes;
    std::string _yesSprite;  // the layout's own
    UiNode* _btNo;
    UiNode* _lbBox;
    double _hideTime = 0;
    double _duration = DefaultDuration;

    bool _updating = false;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
