/*
 * Changes the running game directly from a set of buttons and text fields. The constructor looks
 * up the nodes, checks the fields and buttons, and ties each button to its handler. The handlers
 * write straight into the controller, slot or archive, and return without effect when the object
 * they need does not exist or the typed number does not parse. Where tokens or coins change, the
 * panel showing them is bound again if there is one.
 */
#include "ui/PanelDebug.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "core/GameController.h"
#include "core/GameSlot.h"
#include "core/PlayScreens.h"
#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "data/TaskTable.h"
#include "engine/Preferences.h"
#include "save/ArchiveManager.h"
#include "services/AdManager.h"
#include "ui/CollectionPanel.h"
#include "ui/LayoutTexts.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

// TextInput is used unchecked here. The constructor passes the three input fields through
// TextFieldOf before a handler can run.
std::string InputText(const UiNode& field) {
    return field.TextInput->Text();
}

// A node without a button stops construction with an error naming the field, instead of leaving a
// shortcut that does nothing.
void Bind(UiNode& button, const char* field, std::function<void()> action) {
    if (!button.Button)
        throw std::runtime_error(std::string("layout PanelDebug: ") + field + " must be a button");
    button.Button->SetHandler(std::move(action));
}

}  // namespace

PanelDebug::PanelDebug(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _inputSymbolID = &settings.Node("_inputSymbolID");
    _btAddSymbol = &settings.Node("_btAddSymbol");
    _btUnlock = &settings.Node("_btUnlock");
    _btToken = &settings.Node("_btToken");
    _btJump = &settings.Node("_btJump");
    _btClearPref = &settings.Node("_btClearPref");
    _btAddCoin = &settings.Node("_btAddCoin");
    _btSubCoin = &settings.Node("_btSubCoin");
    _inputCoin = &settings.Node("_inputCoin");
    _inputSha1 = &settings.Node("_inputSha1");
    _btSha1 = &settings.Node("_btSha1");
    _btClose = &settings.Node("_btClose");
    for (UiNode* field : {_inputSymbolID, _inputCoin, _inputSha1})
        TextFieldOf(*field, "PanelDebug");
    ApplyLayoutTexts(root);
    Instance = this;

    // What the panel does when it first becomes active.
    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
    Bind(*_btClose, "_btClose", [this] { Hide(); });
    Bind(*_btAddSymbol, "_btAddSymbol", [this] { OnAddSymbol(); });
    Bind(*_btUnlock, "_btUnlock", [this] { OnUnlock(); });
    Bind(*_btToken, "_btToken", [this] { OnToken(); });
    Bind(*_btJump, "_btJump", [this] { OnJump(); });
    Bind(*_btClearPref, "_btClearPref", [this] { OnClearPref(); });
    Bind(*_btAddCoin, "_btAddCoin", [this] { OnAddCoin(); });
    Bind(*_btSubCoin, "_btSubCoin", [this] { OnSubCoin(); });
    Bind(*_btSha1, "_btSha1", [this] { OnSha1(); });
}

PanelDebug::~PanelDebug() {
    if (Instance == this) Instance = nullptr;
}

void PanelDebug::OnAddSymbol() {
    int id = 0;
    if (!Extensions::TryParseInt(InputText(*_inputSymbolID), id)) return;
    auto* slot = GameSlot::InstancePtr();
    if (!slot) return;
    if (!slot->AddSymbol(id, 0, true)) spdlog::warn("Debug: symbol {} could not be added", id);
}

void PanelDebug::OnUnlock() {
    if (!ArchiveManager::Initialized()) return;
    auto& levels = ArchiveManager::Archive().unlockLevels;
    // Emptied first, so levels that were already unlocked do not end up in the list twice.
    levels.clear();
    if (const auto* table = GameTables::Instance().GetTable<LevelTable>())
        for (const auto& row : table->Table) levels.push_back(row.id);
}

void PanelDebug::OnToken() {
    auto* controller = GameController::InstancePtr();
    if (!controller) return;
    controller->TokenRemove += 1;
    controller->TokenReroll += 1;
    // The slot screen does not see the controller's fields change, so it is bound again after both
    // tokens are added.
    if (auto* slot = PlayScreens::Current().Slot) slot->Bind();
}

void PanelDebug::OnJump() {
    auto* controller = GameController::InstancePtr();
    if (!controller) return;
    const TaskTable::Data* final = controller->GetFinalTask();
    if (!final) return;
    controller->TaskId = final->id;
    // Leaves one spin of the final task, as spins left are counted as spins minus Turn: a task of
    // 8 spins gets Turn 7, and 8 - 7 = 1.
    controller->Turn = final->spins - 1;
}

void PanelDebug::OnClearPref() {
    Preferences::Instance().DeleteAll();
}

void PanelDebug::AddCoin(int sign) {
    int amount = 0;
    if (!Extensions::TryParseInt(InputText(*_inputCoin), amount)) return;
    auto* controller = GameController::InstancePtr();
    if (!controller) return;
    // The sign is widened to double before multiplying, so negating the smallest int cannot
    // overflow.
    controller->Money += static_cast<double>(sign) * amount;
    if (auto* coin = PlayScreens::Current().Coin) coin->Bind();
}

void PanelDebug::OnAddCoin() {
    AddCoin(1);
}

void PanelDebug::OnSubCoin() {
    AddCoin(-1);
}

void PanelDebug::OnSha1() {
    // Into the field, where it can be selected and copied.
    _inputSha1->TextInput->SetText(AdManager::Instance().GetSha1());
}

}  // namespace com::ostrune::fennicrest
