/*
 * Shows how a level ended and hands the player's choice back through one callback. The constructor
 * looks up the layout nodes, checks the buttons and hides the root; Popup then refills title,
 * picture and summary, rewires the buttons and shows the root. Both ways on and the close button
 * hide the root before they call the callback, so it runs with the popup already closed. A revival
 * waits for a video first, and the count raised by Popup ties the answer to the popup that asked.
 */
#include "ui/PanelWin.h"

#include <stdexcept>

#include "core/GameController.h"
#include "data/ConfigTable.h"
#include "data/StringTable.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "ui/CentredRow.h"
#include "ui/CollectionPanel.h"
#include "ui/LayoutTexts.h"
#include "ui/PanelCoin.h"
#include "ui/RunSummary.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

// Takes the first value of the setting; a field without values gives an empty string.
std::string StringField(const PanelSettings& settings, std::string_view field) {
    auto values = settings.Strings(field);
    return values.empty() ? std::string() : values.front();
}

// Stops the load when a node has no button, because Popup uses these Button members without
// testing them.
UiButton& ButtonOf(UiNode& node, const char* field) {
    if (!node.Button)
        throw std::runtime_error(std::string("layout PanelWin: ") + field + " must be a button");
    return *node.Button;
}

}  // namespace

PanelWin::PanelWin(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _lbTitle = &settings.Node("_lbTitle");
    _img = &settings.Node("_img");
    _lbSummary = settings.OptionalNode("_lbSummary");
    _spWin = StringField(settings, "_spWin");
    _spLose = StringField(settings, "_spLose");
    _btClose = &settings.Node("_btClose");
    _btRevival = &settings.Node("_btRevival");
    _btEndless = &settings.Node("_btEndless");
    _endlessTip = &settings.Node("_endlessTip");
    ButtonOf(*_btClose, "_btClose");
    ButtonOf(*_btRevival, "_btRevival");
    ButtonOf(*_btEndless, "_btEndless");
    ApplyLayoutTexts(root);
    Instance = this;

    // What the popup does when it first becomes active.
    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
}

PanelWin::~PanelWin() {
    // Another panel may have taken Instance over by now, so only this panel's own entry is
    // cleared.
    if (Instance == this) Instance = nullptr;
}

void PanelWin::Popup(bool win, std::function<void(bool)> onChoose) {
    AudioManager::Instance().PlayStackSound(
        win ? AudioManager::StackClipID::Win : AudioManager::StackClipID::Loose, true);
    _root->SetActive(true);
    _shown += 1;
    if (UiNode* title = LabelOf(_lbTitle))
        title->Text->text = StringTable::Get(win ? WinTextId : LoseTextId);
    if (_img->Image) _img->Image->sprite = win ? _spWin : _spLose;
    if (_lbSummary && _lbSummary->Rich) {
        const double best = PanelCoin::Instance ? PanelCoin::Instance->BestSpin() : 0;
        _lbSummary->Rich->markup = SummaryText(SummariseRun(win, best), win);
    }

    // The buttons are reused, and AddHandler adds to what is there: a handler left from an earlier
    // Popup would call that popup's onChoose as well.
    _btRevival->SetActive(false);
    _btEndless->SetActive(false);
    _endlessTip->SetActive(false);
    _btClose->Button->ClearHandlers();
    _btRevival->Button->ClearHandlers();
    _btEndless->Button->ClearHandlers();

    _btClose->Button->AddHandler([this, onChoose] {
        _root->SetActive(false);
        onChoose(false);
    });
    if (win) {
        _endlessTip->SetActive(true);
        _btEndless->SetActive(true);
        _btEndless->Button->AddHandler([this, onChoose] {
            _root->SetActive(false);
            onChoose(true);
        });
        CentreButtons();
        return;
    }
    const auto& controller = GameController::Instance();
    const auto* task = controller.GetCurrentTask();
    const auto* final = controller.GetFinalTask();
    // When either task is missing this is false, and the token count alone decides about the
    // revival.
    bool onFinal = task && final && task->id == final->id;
    if (controller.TokenRevival > 0 && !onFinal) {
        _btRevival->SetActive(true);
        _btRevival->Button->AddHandler([this, onChoose] { OnRevival(onChoose); });
    }
    // Comes after the buttons were switched on or off, since the row is laid out from the active
    // ones.
    CentreButtons();
}

void PanelWin::CentreButtons() {
    CentreActiveSideBySide({_btClose, _btRevival, _btEndless}, ButtonGap);
}

void PanelWin::OnRevival(const std::function<void(bool)>& onChoose) {
    int shown = _shown;
    // The lambda keeps its own copy of onChoose, as the reference may be gone when the video ends.
    AdManager::Instance().PlayRewardVideo(RevivalSource, [this, shown, onChoose](bool ok) {
        // A failed video leaves the popup as it is; an answer after the popup closed is late.
        if (!ok || shown != _shown || !_root->Active()) return;
        auto& controller = GameController::Instance();
        // The token is spent only after a good answer, so a failed video costs none. Money is
        // replaced by the configured sum, not raised by it.
        controller.TokenRevival -= 1;
        controller.Money = ConfigTable::GetInt(ConfigTable::KeyRevivalMoney);
        _root->SetActive(false);
        onChoose(true);
    });
}

}  // namespace com::ostrune::fennicrest
