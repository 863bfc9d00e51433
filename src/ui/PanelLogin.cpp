/*
 * Runs the guest sign-in form, from the typed name and number to a stored guest account. OnSubmit
 * checks the form on the device and starts ProcessVerify, which posts it and passes a successful
 * reply to ShowAnswer. ShowAnswer records the verdict in _response and swaps the form for the
 * response page, and OnClose acts on that verdict. Sign-in, rejection and quitting end in Answer,
 * which empties the fields and calls the finish callback given to PopUp.
 */
#include "ui/PanelLogin.h"

#include <spdlog/spdlog.h>

#include "data/StringTable.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/TextFocus.h"
#include "services/IdentityRules.h"
#include "services/Settings.h"
#include "services/WebRequest.h"
#include "ui/CollectionPanel.h"
#include "ui/PanelMessage.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

// Ids into StringTable, apart from TipSeconds, which is how long a tip stays.
constexpr int TextVerified = 41;
constexpr int TextUnderAge = 42;
constexpr int TextRefused = 43;
constexpr int TextNoService = 93;
constexpr double TipSeconds = 2;
constexpr int TextTitle = 125;
constexpr int TextNote = 126;
constexpr int TextName = 127;
constexpr int TextIdCard = 128;
constexpr int TextSubmit = 129;
constexpr int TextQuit = 130;
constexpr int TextClose = 131;
constexpr int TextNameHint = 136;
constexpr int TextIdCardHint = 137;
// What the device finds wrong in the form before anything is sent, by field.
constexpr int TextNoName = 169;
constexpr int TextBadName = 170;
constexpr int TextNoIdCard = 171;
constexpr int TextBadIdFormat = 172;
constexpr int TextBadIdCard = 173;
constexpr int TextSubmitting = 174;

// The text that names the wrong field, or 0 when the form may be sent. The age is the
// service's to judge: any birth date passes here.
int FormProblem(const std::string& name, const std::string& idCard) {
    // Empty fields are caught before the rules run, so the player reads that something is missing
    // and not that it is malformed.
    if (name.empty()) return TextNoName;
    if (idCard.empty()) return TextNoIdCard;
    // Judged as of the last day of the year 9999, which makes any real birth date old enough;
    // verdicts other than the four below let the form go out.
    switch (IdentityRules::Verify(name, idCard, CalendarDate{9999, 12, 31})) {
        case IdentityVerdict::BadName:
            return TextBadName;
        case IdentityVerdict::BadIdFormat:
            return TextBadIdFormat;
        // A wrong date and a wrong check share one text, as both mean that the number itself
        // cannot be right.
        case IdentityVerdict::BadBirthDate:
        case IdentityVerdict::BadIdCheck:
            return TextBadIdCard;
        default:
            return 0;
    }
}

// The preset test account: its name, number and account id are settings, never code.
struct PresetAccount {
    std::string name, idCard, account;
    // All three settings are needed. With one left out the preset does not exist for OnSubmit or
    // Shigmma, and blank values cannot match each other.
    bool Usable() const { return !name.empty() && !idCard.empty() && !account.empty(); }
};

PresetAccount Preset() {
    const auto& s = Settings::Instance();
    return {s.GetString("presetGuestName"), s.GetString("presetGuestIdCard"),
            s.GetString("presetGuestAccount")};
}

UiTextInput& Field(UiNode& node) {
    return TextFieldOf(node, "PanelLogin");
}

}  // namespace

std::string PanelLogin::NativeAccount() {
    return Preferences::Instance().GetString(AccountKey);
}

void PanelLogin::SetNativeAccount(const std::string& account) {
    Preferences::Instance().SetString(AccountKey, account);
}

std::string PanelLogin::NativeName() {
    const std::string account = NativeAccount();
    // Skips the 6 characters of "guest_": "guest_ABCDEFGHIJ" has 16 and gives "ABCDEFGH", while an
    // account of exactly 14 gives an empty name.
    return account.size() > 14 ? account.substr(6, 8) : std::string();
}

// Compares the stored account with the prefix and the configured one, just as OnSubmit stores it.
// Settings are read on each call, so a changed setting takes effect at once. PanelMenu opens every
// level on this.
bool PanelLogin::Shigmma() {
    const PresetAccount preset = Preset();
    return preset.Usable() && NativeAccount() == AccountPrefix + preset.account;
}

PanelLogin::PanelLogin(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _panelInput = &settings.Node("_panelInput");
    _iptName = &settings.Node("_iptName");
    _iptId = &settings.Node("_iptId");
    _btSubmit = &settings.Node("_btSubmit");
    _btQuit = &settings.Node("_btQuit");
    _panelResponse = &settings.Node("_panelResponse");
    _lbResponse = &settings.Node("_lbResponse");
    _btClose = &settings.Node("_btClose");
    Field(*_iptName).placeholder = StringTable::Get(TextNameHint);
    Field(*_iptId).placeholder = StringTable::Get(TextIdCardHint);
    SetLabel(settings.OptionalNode("_title"), StringTable::Get(TextTitle));
    SetLabel(settings.OptionalNode("_lbNote"), StringTable::Get(TextNote));
    SetLabel(settings.OptionalNode("_lbName"), StringTable::Get(TextName));
    SetLabel(settings.OptionalNode("_lbId"), StringTable::Get(TextIdCard));
    SetLabel(_btSubmit, StringTable::Get(TextSubmit));
    SetLabel(_btQuit, StringTable::Get(TextQuit));
    SetLabel(_btClose, StringTable::Get(TextClose));
    Instance = this;

    _root->Position = Vec2{0, 0};
    _btSubmit->Button->SetHandler([this] { OnSubmit(); });
    _btQuit->Button->SetHandler([this] { OnQuit(); });
    _btClose->Button->SetHandler([this] { OnClose(); });
    // Enter goes on from the name to the number and submits from the number, as in any form.
    TextFocus::Instance().OnEnter = [this](UiNode& field) {
        if (&field == _iptName)
            TextFocus::Instance().Focus(_iptId);
        else if (&field == _iptId)
            PressNode(*_btSubmit);  // only while the button shows and takes presses
    };
    // Hidden until PopUp.
    _root->SetActive(false);
}

PanelLogin::~PanelLogin() {
    // The handler captures this panel and lives in a shared object, so it must go before the panel
    // does.
    TextFocus::Instance().OnEnter = nullptr;
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

// Starts at the form whatever page was left last, and brings back the quit button, which a
// verified answer hides.
void PanelLogin::PopUp(Finish onFinish) {
    _onFinish = std::move(onFinish);
    _root->SetActive(true);
    _panelInput->SetActive(true);
    _panelResponse->SetActive(false);
    _btQuit->SetActive(true);
}

void PanelLogin::OnSubmit() {
    // One request at a time; a second submit during the wait is dropped.
    if (Requesting()) return;
    const std::string name = Field(*_iptName).Text();
    const std::string idCard = Field(*_iptId).Text();
    const PresetAccount preset = Preset();
    // Compared before FormProblem, so the preset entry need not satisfy the identity rules, and no
    // request is sent for it.
    if (preset.Usable() && name == preset.name && idCard == preset.idCard) {
        const std::string account = AccountPrefix + preset.account;
        _root->SetActive(false);
        SetNativeAccount(account);
        Answer(LoginResult::Regist, account);
        return;
    }
    if (const int problem = FormProblem(name, idCard)) {
        PanelMessage::ShowTip(StringTable::Get(problem), TipSeconds);
        return;
    }
    _routines.Start(ProcessVerify(name, idCard), "PanelLogin.ProcessVerify");
}

// Takes both strings by value: the routine goes on after OnSubmit has returned and its locals are
// gone.
Routine PanelLogin::ProcessVerify(std::string name, std::string idCard) {
    // Blocks clicks while the request runs, and the Enter key too, which presses the same button.
    _btSubmit->Button->interactable = false;
    SetLabel(_btSubmit, StringTable::Get(TextSubmitting));
    const auto& settings = Settings::Instance();
    auto request =
        WebRequest::Post(settings.VerificationUrl(), {{"name", std::move(name)},
                                                      {"idCard", std::move(idCard)},
                                                      {"game", settings.VerificationGame()}});
    co_await request;
    // Restored before the reply is looked at, so the failure path also leaves a button that can be
    // pressed again.
    _btSubmit->Button->interactable = true;
    SetLabel(_btSubmit, StringTable::Get(TextSubmit));
    const WebResponse& answer = request->Result;
    // An answer of another status is no verdict of the service, whatever its body says: a
    // proxy's error page or a redirect to a portal may well read "OK".
    if (!answer.Succeeded()) {
        // The error text only: the form carries the player's identity.
        spdlog::error("Verification failed: {}", answer.error);
        // The form stays open with its fields filled, since Answer is not called, and the player
        // can simply retry.
        PanelMessage::ShowTip(StringTable::Get(TextNoService), TipSeconds);
        co_return;
    }
    ShowAnswer(answer.text);
}

// Only records and shows the verdict; no account is stored until the player closes the page. "OK"
// is looked for first, so a text holding both words counts as verified.
void PanelLogin::ShowAnswer(const std::string& text) {
    _panelInput->SetActive(false);
    _panelResponse->SetActive(true);
    if (text.find("OK") != std::string::npos) {
        _response = ResponseAdult;
        SetLabel(_lbResponse, StringTable::Get(TextVerified));
        // A verified player can only go on through the close button, which creates the account;
        // the other verdicts leave quitting open.
        _btQuit->SetActive(false);
    } else if (text.find("UNDER_AGE") != std::string::npos) {
        _response = ResponseUnderAge;
        SetLabel(_lbResponse, StringTable::Get(TextUnderAge));
    } else {
        _response = ResponseOther;
        SetLabel(_lbResponse, StringTable::Get(TextRefused));
    }
}

void PanelLogin::OnClose() {
    switch (_response) {
        // The login ends here without an account being stored.
        case ResponseUnderAge:
            _root->SetActive(false);
            Answer(LoginResult::AAReject, {});
            break;
        // A refusal returns to the form with what was typed, for another try; the login goes on
        // and the callback is kept.
        case ResponseOther:
            _panelResponse->SetActive(false);
            _panelInput->SetActive(true);
            _btQuit->SetActive(true);
            break;
        // The verified case. The account is stored before Answer, so the callback already finds
        // the player logged in through CheckLogin.
        default: {
            _root->SetActive(false);
            const std::string account = AccountPrefix + HostPlatform::DeviceIdentifier();
            SetNativeAccount(account);
            Answer(LoginResult::Regist, account);
            break;
        }
    }
}

// Works during a request as well. Stopping the routine means its own lines after the wait do not
// run, so the button and its label are restored here, or the next PopUp would show a dead one.
void PanelLogin::OnQuit() {
    _routines.StopAll();
    _btSubmit->Button->interactable = true;
    SetLabel(_btSubmit, StringTable::Get(TextSubmit));
    _root->SetActive(false);
    Answer(LoginResult::Cancel, {});
}

void PanelLogin::Answer(LoginResult result, const std::string& account) {
    // The fields are emptied whatever the outcome: the identity stays no longer than needed.
    Field(*_iptName).SetText({});
    Field(*_iptId).SetText({});
    // The callback is taken out before it is called: it runs at most once for each PopUp, and may
    // itself call PopUp without its new callback being lost.
    if (auto finish = std::exchange(_onFinish, nullptr)) finish(result, account);
}

}  // namespace com::ostrune::fennicrest
