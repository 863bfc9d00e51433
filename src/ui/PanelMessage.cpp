/*
 * Shows short fading tips and a yes/no box on one overlay. The static calls forward to the live
 * instance, or just log when there is none. A tip stores its hide time and switches on a per-frame
 * routine, which computes the fade and switches itself off afterwards. A question rewires the two
 * buttons, and either one closes the box and reports the answer.
 */
#include "ui/PanelMessage.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Scheduler.h"
#include "services/AudioManager.h"
#include "ui/CollectionPanel.h"
#include "ui/LayoutTexts.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

double Now() {
    return Scheduler::Instance().ScaledTime();
}

}  // namespace

PanelMessage::PanelMessage(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _tip = &settings.Node("_tip");
    _lbTip = &settings.Node("_lbTip");
    _imgTip = &settings.Node("_imgTip");
    _box = &settings.Node("_box");
    _boxContent = &settings.Node("_boxContent");
    _btYes = &settings.Node("_btYes");
    // YesNo can swap this sprite for the red one, so the layout's own is kept for the next
    // ordinary question.
    if (_btYes->Image) _yesSprite = _btYes->Image->sprite;
    _btNo = &settings.Node("_btNo");
    _lbBox = &settings.Node("_lbBox");
    if (!_btYes->Button || !_btNo->Button)
        throw std::runtime_error("layout PanelMessage: _btYes and _btNo must be buttons");
    if (!LabelOf(_lbTip) || !LabelOf(_lbBox))
        throw std::runtime_error("layout PanelMessage: the tip and the question need labels");
    ApplyLayoutTexts(root);
    Instance = this;

    // What the overlay does when it first becomes active.
    _root->Position = Vec2{0, 0};
    _tip->SetActive(false);
    _box->SetActive(false);
    EnableUpdate(false);
}

// The fade routine uses this object, so it must stop first. Instance is left alone when a newer
// overlay has taken it over.
PanelMessage::~PanelMessage() {
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

void PanelMessage::ShowTip(const std::string& msg, double duration) {
    if (!Instance) {
        spdlog::info("Tip (no overlay): {}", msg);
        return;
    }
    Instance->Tip(msg, duration);
}

// Without an overlay onClose is never called, so a caller cannot count on getting an answer.
void PanelMessage::ShowYesNo(const std::string& msg, std::function<void(bool)> onClose,
                             bool destructive) {
    if (!Instance) {
        spdlog::warn("Question (no overlay) left unanswered: {}", msg);
        return;
    }
    Instance->YesNo(msg, std::move(onClose), destructive);
}

void PanelMessage::ShowNote(const std::string& msg, double duration) {
    if (!Instance) {
        spdlog::info("Note (no overlay): {}", msg);
        return;
    }
    Instance->Tip(msg, duration, false);
}

void PanelMessage::Tip(const std::string& msg, double duration, bool error) {
    _tip->SetActive(true);
    LabelOf(_lbTip)->Text->text = msg;
    _duration = duration;
    _hideTime = Now() + duration;
    EnableUpdate(true);
    if (error) AudioManager::Instance().PlayStackSound(AudioManager::StackClipID::Error, false);
}

void PanelMessage::Update() {
    double now = Now();
    // A duration of zero or less hides the tip on its first update, before it can reach the
    // division below.
    if (now > _hideTime + Scheduler::TimeTolerance || _duration <= 0) {
        _tip->SetActive(false);
        EnableUpdate(false);
        return;
    }
    // Opaque white on black until the last part of its time, then gone quickly: a tip that
    // faded all along went grey on the grey board while the player was still reading it.
    float a = static_cast<float>((_hideTime - now) / (_duration * FadeShare));
    // With a duration of 2 the fade takes 2 * 0.2 = 0.4 seconds: with 1 second left the quotient
    // is 2.5 and is cut to 1, with 0.1 left it is 0.25.
    a = std::clamp(a, 0.0f, 1.0f);
    if (_imgTip->Image) _imgTip->Image->color = Color{0, 0, 0, a};
    if (UiNode* label = LabelOf(_lbTip)) label->Text->color = Color{1, 1, 1, a};
}

// Switching off only clears the flag, and the loop ends when it next looks at it. The count check
// keeps a tip that replaces a running one from starting a second loop.
void PanelMessage::EnableUpdate(bool on) {
    _updating = on;
    if (on && _routines.Count() == 0)
        _routines.Start(ProcessUpdate(), "PanelMessage.ProcessUpdate");
}

Routine PanelMessage::ProcessUpdate() {
    while (_updating) {
        Update();
        if (!_updating) break;
        co_await NextFrame{};
    }
}

void PanelMessage::YesNo(const std::string& msg, std::function<void(bool)> onClose,
                         bool destructive) {
    _box->SetActive(true);
    // Red warns: it marks the answer that destroys, never the way back.
    if (_btYes->Image) _btYes->Image->sprite = destructive ? DangerSprite : _yesSprite;
    // The handlers below are added, not set, so those of the previous question go first; otherwise
    // its callback would be answered too.
    _btYes->Button->ClearHandlers();
    _btNo->Button->ClearHandlers();
    _btYes->Button->AddHandler([this, onClose] {
        _box->SetActive(false);
        if (onClose) onClose(true);
    });
    _btNo->Button->AddHandler([this, onClose] {
        _box->SetActive(false);
        if (onClose) onClose(false);
    });
    LabelOf(_lbBox)->Text->text = msg;
}

}  // namespace com::ostrune::fennicrest
