/*
 * Writes "V" and the host platform's version text into one label, once, when the panel is built.
 */
#include "ui/PanelVersion.h"

#include <stdexcept>

#include "engine/HostPlatform.h"
#include "ui/CollectionPanel.h"

namespace com::ostrune::fennicrest {

PanelVersion::PanelVersion(UiNode& root) {
    PanelSettings settings(root);
    _lbVersion = &settings.Node("_lbVersion");
    if (!_lbVersion->Text) throw std::runtime_error("layout PanelVersion: _lbVersion needs text");
    Instance = this;
    _lbVersion->Text->text = "V" + HostPlatform::Current().VersionText();
}

PanelVersion::~PanelVersion() {
    // A newer panel may have taken over Instance, which must then stay set.
    if (Instance == this) Instance = nullptr;
}

}  // namespace com::ostrune::fennicrest
