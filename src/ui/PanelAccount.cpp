/*
 * Shows the current login in a popup and carries out the logout. The type and nickname are read
 * from PanelLogin's static state each time PopUp runs, so the panel keeps no copy that could go
 * stale. A logout goes from the button through a yes/no question; after a yes the saved game is
 * reset first, and the login type then decides what follows.
 */
#include "ui/PanelAccount.h"

#include "data/StringTable.h"
#include "engine/Scene.h"
#include "save/ArchiveManager.h"
#include "services/TapTapManager.h"
#include "ui/CollectionPanel.h"
#include "ui/PanelLogin.h"
#include "ui/PanelMessage.h"
#include "ui/PanelWaiting.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

// String table ids; TextName is a format that takes the nickname.
constexpr int TextName = 50;
constexpr int TextGuest = 51;
constexpr int TextApple = 52;
constexpr int TextTapTap = 53;
// The question names what a logout deletes from the device.
constexpr int TextAskLogout = 168;
constexpr int TextLogout = 132;
constexpr int TextClose = 124;
constexpr int TextTitle = 135;

}  // namespace

PanelAccount::PanelAccount(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _lbType = &settings.Node("_lbType");
    _lbName = &settings.Node("_lbName");
    _btLogout = &settings.Node("_btLogout");
    _btClose = &settings.Node("_btClose");
    SetLabel(settings.OptionalNode("_title"), StringTable::Get(TextTitle));
    SetLabel(_btLogout, StringTable::Get(TextLogout));
    SetLabel(_btClose, StringTable::Get(TextClose));
    Instance = this;

    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
    _btClose->Button->SetHandler([this] { _root->SetActive(false); });
    _btLogout->Button->SetHandler([this] { OnLogout(); });
}

PanelAccount::~PanelAccount() {
    // A logout still waiting must not go on to load the splash scene once the panel is gone.
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

void PanelAccount::PopUp() {
    _root->SetActive(true);
    SetLabel(_lbName, StringTable::Format(TextName, PanelLogin::LoginNickName));
    // A type other than the two named reads as a guest, text 51.
    const int type = PanelLogin::LoginType == ProfileType::TapTap  ? TextTapTap
                     : PanelLogin::LoginType == ProfileType::Apple ? TextApple
                                                                   : TextGuest;
    SetLabel(_lbType, StringTable::Get(type));
}

void PanelAccount::OnLogout() {
    PanelMessage::ShowYesNo(StringTable::Get(TextAskLogout), [this](bool yes) {
        if (!yes) return;
        ArchiveManager::Reset();
        switch (PanelLogin::LoginType) {
            case ProfileType::TapTap:
                _routines.Start(ProcessLogout(), "PanelAccount.ProcessLogout");
                break;
            case ProfileType::Apple:
                break;
            default:
                // Nothing to wait for here, so no routine is needed.
                PanelLogin::SetNativeAccount({});
                SceneManager::Instance().LoadScene("splash");
                break;
        }
    });
}

// Keeps the waiting overlay up until the service has finished and takes it down before asking for
// the next scene.
Routine PanelAccount::ProcessLogout() {
    PanelWaiting::Show();
    Routine logout = TapTapManager::Instance().Logout();
    co_await std::move(logout);
    PanelWaiting::Hide();
    SceneManager::Instance().LoadScene("splash");
}

}  // namespace com::ostrune::fennicrest
