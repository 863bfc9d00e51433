#include "ui/SaveFailureTip.h"

#include "data/StringTable.h"
#include "save/ArchiveManager.h"
#include "ui/PanelMessage.h"

namespace com::ostrune::fennicrest {

void SaveFailureTip::Update() {
    const bool failing = ArchiveManager::SavesFailing();  // false before the archive is open
    if (failing && !_told) PanelMessage::ShowTip(StringTable::Get(TextId), Duration);
    _told = failing;
}

}  // namespace com::ostrune::fennicrest
