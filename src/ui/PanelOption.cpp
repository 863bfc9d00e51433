/*
 * Runs the options popup. The switches are stored outside the panel, so a press changes the stored
 * value and Bind then redraws them all from what is stored. PopUp resets the debug press count and
 * notes whether a run is being played. That flag picks the confirm button's text and what it does,
 * and decides whether a change of fast play reaches the running game at once.
 */
#include "ui/PanelOption.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "core/GameController.h"
#include "data/StringTable.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "save/ArchiveManager.h"
#include "services/AudioManager.h"
#include "services/Settings.h"
#include "ui/CollectionPanel.h"
#include "ui/LayoutTexts.h"
#include "ui/PanelAccount.h"
#include "ui/PanelDebug.h"
#include "ui/PanelMessage.h"
#include "ui/PanelPolicy.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

constexpr const char* MenuScene = "menu";

// Any stored value other than 1 reads as off. The callers' defaults leave animations on and fast
// play off until the player changes them.
bool StoredOn(const char* key, int defaultValue) {
    return Preferences::Instance().GetInt(key, defaultValue) == 1;
}

void Flip(const char* key, bool on) {
    Preferences::Instance().SetInt(key, on ? 0 : 1);
}

std::string StringField(const PanelSettings& settings, std::string_view field,
                        std::string fallback) {
    auto values = settings.Strings(field);
    return values.empty() ? fallback : values.front();
}

// Throws while the panel is being built, so the constructor can set its handlers without checking
// Button again.
UiNode& ButtonField(const PanelSettings& settings, const char* field) {
    UiNode& node = settings.Node(field);
    if (!node.Button)
        throw std::runtime_error(std::string("layout PanelOption: ") + field + " must be a button");
    return node;
}

}  // namespace

bool PanelOption::ShowAnimation() {
    return StoredOn(ShowAnimationKey, 1);
}

bool PanelOption::Accelerate() {
    return StoredOn(AccelerateKey, 0);
}

PanelOption::PanelOption(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _btSounds = &ButtonField(settings, "_btSounds");
    _btMusic = &ButtonField(settings, "_btMusic");
    _btAccel = &ButtonField(settings, "_btAccel");
    _btAnim = &ButtonField(settings, "_btAnim");
    _btClose = &ButtonField(settings, "_btClose");
    _btAccount = &ButtonField(settings, "_btAccount");
    _btPolicy = &ButtonField(settings, "_btPolicy");
    _btConfirm = &ButtonField(settings, "_btConfirm");
    _btDebug = &ButtonField(settings, "_btDebug");
    _spOn = StringField(settings, "_spOn", "switch_on");
    _spOff = StringField(settings, "_spOff", "switch_off");
    _debugThreshold = static_cast<int>(settings.Float("_debugClicks", DefaultDebugClicks));
    // Bind writes this label's text without a check, so a layout lacking it is refused here.
    if (!LabelOf(_btConfirm))
        throw std::runtime_error("layout PanelOption: _btConfirm needs a label");
    ApplyLayoutTexts(root);
    Instance = this;

    // What the popup does when it first becomes active.
    _btSounds->Button->SetHandler([this] { OnSounds(); });
    _btMusic->Button->SetHandler([this] { OnMusic(); });
    _btAccel->Button->SetHandler([this] { OnAccel(); });
    _btAnim->Button->SetHandler([this] { OnAnim(); });
    _btClose->Button->SetHandler([this] { Hide(); });
    _btAccount->Button->SetHandler([this] { OnAccount(); });
    _btPolicy->Button->SetHandler([this] { OnPolicy(); });
    _btConfirm->Button->SetHandler([this] { OnConfirm(); });
    _btDebug->Button->SetHandler([this] { OnDebug(); });
    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
}

PanelOption::~PanelOption() {
    if (Instance == this) Instance = nullptr;
}

// The flag is set before Bind, which reads it to choose the confirm text. The press count starts
// again at each opening, so presses from separate openings do not add up.
void PanelOption::PopUp(bool playing) {
    _nCashClick = 0;
    _isPlaying = playing;
    _root->SetActive(true);
    Bind();
}

// The picture may sit on a child called "switch" or on the button itself; with neither, nothing
// changes.
void PanelOption::ShowSwitch(UiNode& button, bool on) {
    UiNode* image = button.Find("switch");
    if (!image || !image->Image) image = &button;
    if (image->Image) image->Image->sprite = on ? _spOn : _spOff;
}

void PanelOption::Bind() {
    auto& audio = AudioManager::Instance();
    ShowSwitch(*_btSounds, audio.SoundsOn());
    ShowSwitch(*_btMusic, audio.MusicOn());
    ShowSwitch(*_btAccel, Accelerate());
    ShowSwitch(*_btAnim, ShowAnimation());
    LabelOf(_btConfirm)->Text->text = StringTable::Get(_isPlaying ? BackToMenuTextId : ResetTextId);
}

void PanelOption::OnSounds() {
    auto& audio = AudioManager::Instance();
    audio.SetSoundsOn(!audio.SoundsOn());
    audio.ApplySettings();
    Bind();
}

void PanelOption::OnMusic() {
    auto& audio = AudioManager::Instance();
    audio.SetMusicOn(!audio.MusicOn());
    audio.ApplySettings();
    Bind();
}

// The new value is stored before the controller is told, and with no controller it is only stored.
void PanelOption::OnAccel() {
    Flip(AccelerateKey, Accelerate());
    Bind();
    // In the menu the next run picks it up.
    if (_isPlaying)
        if (auto* controller = GameController::InstancePtr()) controller->ApplyAccelerate();
}

void PanelOption::OnAnim() {
    Flip(ShowAnimationKey, ShowAnimation());
    Bind();
}

void PanelOption::OnAccount() {
    if (PanelAccount::Instance)
        PanelAccount::Instance->PopUp();
    else
        PanelMessage::ShowTip(StringTable::Get(AccountMissingTextId));
}

void PanelOption::OnPolicy() {
    // The null callback opens the policy for reading only, with a close button in place of agree
    // and disagree.
    if (PanelPolicy::Instance)
        PanelPolicy::Instance->Popup(nullptr);
    else
        PanelMessage::ShowTip(StringTable::Get(PolicyMissingTextId));
}

void PanelOption::OnConfirm() {
    if (_isPlaying) {
        // The loop saved the run at its last step: the menu offers to continue it.
        SceneManager::Instance().LoadScene(MenuScene);
        return;
    }
    PanelMessage::ShowYesNo(
        StringTable::Get(ResetQuestionTextId),
        [](bool yes) {
            if (!yes) return;
            // The reset comes before the load, so the menu scene is requested only once the
            // archive has been reset. The lambda captures nothing and so does not depend on this
            // panel still existing.
            ArchiveManager::Reset();
            SceneManager::Instance().LoadScene(MenuScene);
        },
        true);
}

// Presses count even while the setting is off. With the setting on and the threshold at 10, the
// 11th press is the first to open the debug panel, and later ones do so too until PopUp clears the
// count.
void PanelOption::OnDebug() {
    _nCashClick += 1;
    if (!Settings::Instance().DebugPanel()) return;
    if (_nCashClick > _debugThreshold && PanelDebug::Instance) PanelDebug::Instance->Show();
}

}  // namespace com::ostrune::fennicrest
