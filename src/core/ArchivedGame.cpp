#include "core/ArchivedGame.h"

#include "core/GameController.h"
#include "core/PlayScreens.h"

namespace com::ostrune::fennicrest {

void ArchivedGame::Install() {
    static ArchivedGame game;
    IArchivedGame::SetCurrent(&game);
}

IJsonSerializer* ArchivedGame::RunInPlay() {
    return GameController::InstancePtr();
}

void ArchivedGame::OnStoredRunAbandoned() {
    if (auto* analytics = PlayScreens::Current().Analytics) analytics->OnLevelEnd("exit");
}

namespace {
// A reset in the menu, before any session, still ends the stored level.
const bool installedAtStart = (ArchivedGame::Install(), true);
}  // namespace

}  // namespace com::ostrune::fennicrest
