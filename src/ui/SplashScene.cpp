/*
 * Runs the start screen, from loading the tables to the login that opens the menu. OnEnter loads
 * the tables, mounts the panels and starts the controller's ProcessStart on the scene's routines.
 * That routine sets up the services step by step, tries a guest login and then a TapTap login, and
 * offers the buttons only if neither worked. Quick logins and button presses meet in
 * OnLoginSuccess, where a flag lets only the first one through. OnExit stops the routines before
 * it frees the controller and the panels they use.
 */
#include "ui/SplashScene.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <cstdio>

#include "data/GameAssets.h"
#include "data/GameTables.h"
#include "data/StringTable.h"
#include "engine/CallbackYield.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/ui/UiLayout.h"
#include "save/ArchiveManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "services/ButtonSound.h"
#include "services/Settings.h"
#include "services/TapTapManager.h"
#include "ui/CollectionPanel.h"
#include "ui/GameInitializer.h"
#include "ui/PanelAge.h"
#include "ui/PanelLogin.h"
#include "ui/PanelMessage.h"
#include "ui/PanelPolicy.h"
#include "ui/PanelVersion.h"
#include "ui/PanelWaiting.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

UiNode& Mount(UiNode& slot, const char* panel) {
    return slot.AddChild(LoadLayout(LayoutPath(panel)));
}

// Fails while the scene is being built and names the missing path, so the code after it can use
// the node without a test.
UiNode& Required(UiNode& root, const char* path) {
    UiNode* node = root.Find(path);
    if (!node) throw LayoutError(std::string("layout SplashScene: no node \"") + path + "\"");
    return *node;
}

std::vector<PanelPolicy::LinkData> PolicyLinks() {
    std::vector<PanelPolicy::LinkData> links;
    for (const auto& link : Settings::Instance().PolicyLinks())
        links.push_back({link.id, link.url});
    return links;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The controller

SplashController::SplashController(UiNode& layout, PanelLogin& login,
                                   std::filesystem::path tablesDir)
    : _panelLogin(&login), _tablesDir(std::move(tablesDir)) {
    PanelSettings settings(layout);
    _btTaptap = &settings.Node("_btTaptap");
    _btApple = &settings.Node("_btApple");
    _btGuest = &settings.Node("_btGuest");
    // Until the start routine is done the buttons are hidden and the waiting cover takes every
    // tap: a login before the services exist went nowhere.
    _btTaptap->SetActive(false);
    _btApple->SetActive(false);
    _btGuest->SetActive(false);
    PanelWaiting::Show();
}

SplashController::~SplashController() {
    auto& analytics = AnalyticsManager::Instance();
    // The screen can close before ProcessStart has reached the analytics step, and then there is
    // no page to end.
    if (analytics.Initialized()) analytics.OnPageEnd("splash");
}

Routine SplashController::ProcessStart() {
    _btTaptap->Button->SetHandler([this] { OnTaptap(); });
    _btApple->Button->SetHandler([this] { OnApple(); });
    _btGuest->Button->SetHandler([this] { OnGuest(); });
    _btTaptap->SetActive(false);
    _btApple->SetActive(false);
    _btGuest->SetActive(false);

    // The flag is static and so outlives this controller: a later visit to the screen goes
    // straight on to the quick logins.
    if (!_initialized) {
        PanelWaiting::Show();
        // Each pause gives a frame back, so the waiting sign can be drawn between the loading
        // steps.
        co_await NextFrame{};
        auto& tables = GameTables::Instance();
        // OnEnter has already loaded the tables for its panels; the test keeps them from being
        // read a second time.
        if (!tables.IsLoaded())
            tables.LoadFromDirectory(_tablesDir.empty() ? GameTables::DefaultTablesDir()
                                                        : _tablesDir);
        co_await NextFrame{};
        GameAssets::Initialzie();
        co_await NextFrame{};
        const auto& settings = Settings::Instance();
        TapTapManager::Instance().Init(
            {settings.TapTapClientId(), settings.TapTapClientToken(), settings.TapTapServerUrl()});
        co_await NextFrame{};
        AnalyticsManager::Instance().Init();
        co_await NextFrame{};
        if (!ArchiveManager::Initialized()) ArchiveManager::Initialize(HostPlatform::DataFolder());
        Routine ads = AdManager::Instance().ProcessInitialize();
        co_await std::move(ads);
        AudioManager::Instance().Initialize();
        // Set only after the last step. A routine stopped halfway leaves it false, and the next
        // visit goes through the whole block again.
        _initialized = true;
    }

    AnalyticsManager::Instance().OnPageBegin("splash");
    PanelWaiting::Show();
    // The guest login goes first. Once it succeeds, _loginSuccess makes ProcessQuickTapTap return
    // before it asks the kit anything.
    Routine guest = ProcessQuickGuest();
    co_await std::move(guest);
    Routine taptap = ProcessQuickTapTap();
    co_await std::move(taptap);
    PanelWaiting::Hide();
    // After a quick login the menu is already on its way, so the buttons stay hidden.
    if (_loginSuccess) co_return;
    // Only where the TapTap kit exists (not in a browser or on the desktop).
    _btTaptap->SetActive(TapTapManager::Instance().Available());
    _btGuest->SetActive(true);
    SetLabel(_btGuest, StringTable::Get(TextGuestButton));
    SetLabel(_btTaptap, StringTable::Get(TextTapTapButton));
}

Routine SplashController::ProcessQuickGuest() {
    if (_loginSuccess || !PanelLogin::CheckLogin()) co_return;
    AnalyticsManager::Instance().OnLoginStart(ProfileType::Guest);
    co_await NextFrame{};
    OnLoginSuccess(ProfileType::Guest, LoginResult::Login);
}

Routine SplashController::ProcessQuickTapTap() {
    if (_loginSuccess) co_return;
    // The answer lands in the wait object, which outlives this routine if the scene goes first.
    auto wait = std::make_shared<CallbackYieldT<bool>>();
    TapTapManager::Instance().CheckLoginAsync([wait](bool ok) { wait->Finish(ok); });
    co_await wait;
    // The flag is read again because the wait may have lasted many frames, and a login that came
    // in meanwhile keeps its place.
    if (!wait->Result || _loginSuccess) co_return;
    AnalyticsManager::Instance().OnLoginStart(ProfileType::TapTap);
    OnLoginSuccess(ProfileType::TapTap, LoginResult::Login);
}

// When CheckLogin already holds, the guest gets in without the form. Otherwise the form's answer
// decides: Regist logs the new guest in, and every other result is reported as a failed login.
void SplashController::OnGuest() {
    auto& analytics = AnalyticsManager::Instance();
    analytics.OnLoginStart(ProfileType::Guest);
    if (PanelLogin::CheckLogin()) {
        OnLoginSuccess(ProfileType::Guest, LoginResult::Login);
        return;
    }
    _panelLogin->PopUp([this](LoginResult result, const std::string&) {
        if (result == LoginResult::Regist)
            OnLoginSuccess(ProfileType::Guest, LoginResult::Regist);
        else
            AnalyticsManager::Instance().OnLoginFail(ProfileType::Guest, result);
    });
}

void SplashController::OnTaptap() {
    AnalyticsManager::Instance().OnLoginStart(ProfileType::TapTap);
    auto& taptap = TapTapManager::Instance();
    if (!taptap.Available())
        PanelMessage::ShowTip(StringTable::Get(TapTapManager::UnavailableTextId));
    // _alive is destroyed with the controller, so an expired pointer means `this` is gone too.
    // That is why the test comes before anything that uses `this`.
    taptap.LoginAsync([this, alive = std::weak_ptr<bool>(_alive)](LoginResult result) {
        if (alive.expired()) {
            spdlog::info("TapTap login answered after the start screen closed: dropped");
            return;
        }
        if (result == LoginResult::Regist || result == LoginResult::Login)
            OnLoginSuccess(ProfileType::TapTap, result);
        else
            AnalyticsManager::Instance().OnLoginFail(ProfileType::TapTap, result);
    });
}

namespace {

// A guest's name is eight hex digits of the device id: shown as the default name and a
// four-digit number drawn from them, which a player can read and tell apart.
std::string GuestShownName(const std::string& hex) {
    // Reads the name as a hexadecimal number and keeps its last four decimal digits: "0000abcd" is
    // 43981, which gives "3981". Zeros fill up a shorter number, so 7 becomes "0007".
    unsigned long value = 0;
    for (char c : hex) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                      : -1;
        // A name with any other character is no device id and is shown as it stands.
        if (digit < 0) return hex;
        // The remainder keeps the value below 100000000, so the next step reaches at most
        // 1599999999 and fits even a 32-bit unsigned long. The last four decimal digits are not
        // changed by it, since 10000 divides 100000000.
        value = (value * 16 + static_cast<unsigned long>(digit)) % 100000000UL;
    }
    char number[8];
    std::snprintf(number, sizeof number, "%04lu", value % 10000);
    return StringTable::Format(SplashController::TextGuestName, std::string(number));
}

}  // namespace

void SplashController::OnLoginSuccess(ProfileType type, LoginResult result) {
    if (_loginSuccess) return;
    _loginSuccess = true;
    std::string profileId = PanelLogin::NativeAccount();
    std::string nickName = PanelLogin::NativeName();
    const auto& player = TapTapManager::Instance().CurrentPlayer;
    // Without a current player even a TapTap login keeps the native account and name read above.
    if (type == ProfileType::TapTap && player) {
        profileId = player->objectId;
        nickName = player->Attribute("nickname").value_or(std::string());
        spdlog::info("{} {}", player->Attribute("sex").value_or(std::string()),
                     player->Attribute("gender").value_or(std::string()));
    }
    // Only the shown name is replaced: the default text for an empty name, the numbered one for a
    // guest, the nickname itself for TapTap. The analytics calls below still get nickName as it
    // was read.
    PanelLogin::LoginNickName = nickName.empty()             ? StringTable::Get(TextNickName)
                                : type == ProfileType::Guest ? GuestShownName(nickName)
                                                             : nickName;
    PanelLogin::LoginType = type;
    auto& analytics = AnalyticsManager::Instance();
    // A registration is reported twice, as a registration and then as a login; a returning player
    // only as a login.
    if (result == LoginResult::Regist)
        analytics.OnRegistSuccess(profileId, type, nickName, Gender::Unknown, 18);
    analytics.OnLoginSuccess(profileId, type, nickName, Gender::Unknown, 18);
    SceneManager::Instance().LoadScene("menu");
}

// ---------------------------------------------------------------------------------------------
// The scene

SplashScene::SplashScene() : SplashScene(Options{}) {}

SplashScene::SplashScene(Options options) : _options(std::move(options)) {
    Instance = this;
}

SplashScene::~SplashScene() {
    // Also covers a scene destroyed without being left first. After a normal exit the pointers are
    // already empty, and resetting them again does nothing. In a destructor the call goes to this
    // class's own OnExit.
    OnExit();
    if (Instance == this) Instance = nullptr;
}

void SplashScene::Register() {
    Register(Options{});
}

void SplashScene::Register(Options options) {
    // The factory holds a copy of the options, so every visit gets a new scene with the same
    // settings.
    SceneManager::Instance().Register(SceneName,
                                      [options] { return std::make_unique<SplashScene>(options); });
}

void SplashScene::OnEnter() {
    // A refusal here leaves the panels and the controller unmade, which is why Update tests both
    // pointers before it uses them.
    if (!GameInitializer::Check(SceneName)) return;
    // The string table comes before the panels that read it.
    auto& tables = GameTables::Instance();
    if (!tables.IsLoaded())
        tables.LoadFromDirectory(_options.tablesDir.empty() ? GameTables::DefaultTablesDir()
                                                            : _options.tablesDir);
    UiNode& layout = Root().AddChild(LoadLayout(LayoutPath("SplashScene")));
    UiNode& popups = Required(layout, "Popups");
    _login = std::make_unique<PanelLogin>(Mount(Required(popups, "PanelLogin"), "PanelLogin"));
    _age = std::make_unique<PanelAge>(Mount(Required(layout, "PanelAge"), "PanelAge"));
    _policy = std::make_unique<PanelPolicy>(Mount(popups, "PanelPolicy"), PolicyLinks());
    _message = std::make_unique<PanelMessage>(Mount(popups, "PanelMessage"));
    _waiting = std::make_unique<PanelWaiting>(Mount(popups, "PanelWaiting"));
    _version = std::make_unique<PanelVersion>(Mount(popups, "PanelVersion"));
    UiNode& policy = Required(layout, "policy");
    SetLabel(&policy, StringTable::Get(SplashController::TextPolicyButton));
    policy.Button->SetHandler([this] { _policy->Popup(nullptr); });
    // Made after the panels: its constructor needs the login panel and raises the waiting cover,
    // and that call does nothing while no cover exists.
    _controller = std::make_unique<SplashController>(layout, *_login, _options.tablesDir);
    Routines().Start(_controller->ProcessStart(), "SplashController.ProcessStart");
}

void SplashScene::Update(double dt) {
    // Waits for the message panel, because the tip counts itself as told as soon as it has run
    // during a failure, whether or not it could be seen.
    if (_message) _saveFailureTip.Update();
    if (_options.autoplay && _controller) UpdateAutoplay(dt);
}

void SplashScene::UpdateAutoplay(double dt) {
    if (_autoplayGaveUp) return;
    // A press every few tenths of a second, as a player would look before pressing.
    _autoplayWait += dt;
    if (_autoplayWait < AutoplayPause) return;
    // Starts again from zero instead of taking the pause off, so one long frame leads to one press
    // and not to several. Frames of 0.125 s press on every third one, at 0.375 s.
    _autoplayWait = 0;
    UiNode& login = _login->Root();
    if (login.ActiveInHierarchy()) {
        UiNode* response = login.Find("frame/response");
        // An open response covers the form: this turn only closes it, and the form is sent again
        // on a later one.
        if (response && response->ActiveInHierarchy()) {
            if (UiNode* close = response->Find("close")) PressNode(*close);
            return;
        }
        UiNode* name = login.Find("frame/input/name/field");
        UiNode* id = login.Find("frame/input/id/field");
        UiNode* submit = login.Find("frame/input/submit");
        // While the submit button is locked the turn passes without counting as a try.
        if (!name || !id || !submit || !submit->Button->interactable) return;
        // Tested before sending: three forms go out, and the next turn that still finds the form
        // ready gives up.
        if (_autoplaySubmits == AutoplayLoginTries) {
            // Without this the form went out again every few tenths of a second for good.
            spdlog::error(
                "Autoplay: no login after {} tries: the verification service is out "
                "of reach or refused the sample identity",
                AutoplayLoginTries);
            _autoplayGaveUp = true;
            if (_options.onAutoplayGaveUp) _options.onAutoplayGaveUp();
            return;
        }
        ++_autoplaySubmits;
        name->TextInput->SetText(AutoplayName);
        id->TextInput->SetText(AutoplayIdCard);
        PressNode(*submit);
        return;
    }
    // With no form open the guest button is next. ProcessStart keeps it hidden until the services
    // are ready, so nothing is pressed too early.
    if (UiNode* guest = Root().Find("SplashScene/buttons/guest");
        guest && guest->ActiveInHierarchy())
        PressNode(*guest);
}

void SplashScene::OnExit() {
    // ProcessStart runs on the controller's members, so it has to stop before the controller goes.
    // The controller in turn holds a plain pointer to the login panel and is freed before it.
    Routines().StopAll();
    _controller.reset();
    _version.reset();
    _waiting.reset();
    _message.reset();
    _policy.reset();
    _age.reset();
    _login.reset();
}

}  // namespace com::ostrune::fennicrest
