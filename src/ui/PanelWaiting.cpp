#include "ui/PanelWaiting.h"

#include <cmath>

#include "engine/Scheduler.h"
#include "ui/CollectionPanel.h"

namespace com::ostrune::fennicrest {

PanelWaiting::PanelWaiting(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _content = &settings.Node("_content");
    _sign = &settings.Node("_sign");
    Instance = this;

    // What the cover does when it first becomes active: hidden unless shown already.
    _root->Position = Vec2{0, 0};
    SetShowing(_showing);
}

PanelWaiting::~PanelWaiting() {
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

void PanelWaiting::Show() {
    if (Instance) Instance->SetShowing(true);
}

void PanelWaiting::Hide() {
    if (Instance) Instance->SetShowing(false);
}

void PanelWaiting::SetShowing(bool on) {
    _showing = on;
    _content->SetActive(on);
    // The per-frame update runs exactly while showing.
    if (!on)
        _routines.StopAll();
    else if (_routines.Count() == 0)
        _routines.Start(ProcessUpdate(), "PanelWaiting.ProcessUpdate");
}

void PanelWaiting::Update(double dt) {
    // Clockwise: a negative angle about the screen's axis.
    _sign->Rotation = std::fmod(_sign->Rotation - TurnSpeed * static_cast<float>(dt), 360.0f);
}

Routine PanelWaiting::ProcessUpdate() {
    auto& scheduler = Scheduler::Instance();
    double last = scheduler.ScaledTime();
    for (;;) {
        co_await NextFrame{};
        double now = scheduler.ScaledTime();
        Update(now - last);
        last = now;
    }
}

}  // namespace com::ostrune::fennicrest
