/*
 * Fills the task popup for one of four states and lets the game loop wait until the player closes
 * it. PopUp picks the text, the OK label, the closing sound and the token groups, and hides the
 * root again when the state has nothing to tell. ProcessPopUp reads that visibility to decide
 * whether to wait, and OnClose ends the wait. Since one set of nodes serves all states, each
 * opening first resets what an earlier one may have changed.
 */
#include "ui/PanelTask.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "core/GameController.h"
#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "data/StringTable.h"
#include "data/TaskTable.h"
#include "services/AudioManager.h"
#include "ui/CentredRow.h"
#include "ui/CollectionPanel.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

// The group a token label sits in.
UiNode& GroupOf(UiNode& label) {
    // A label without a parent stands for its own group, so callers can switch the result on and
    // off without a null test.
    return label.Parent() ? *label.Parent() : label;
}

std::string StringField(const PanelSettings& settings, std::string_view field) {
    auto values = settings.Strings(field);
    return values.empty() ? std::string() : values.front();
}

}  // namespace

PanelTask::PanelTask(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _imgHead = &settings.Node("_imgHead");
    _lbProgress = &settings.Node("_lbProgress");
    _lbContent = &settings.Node("_lbContent");
    _lbRemove = &settings.Node("_lbRemove");
    _lbReroll = &settings.Node("_lbReroll");
    _btOk = &settings.Node("_btOk");
    _heads = StringField(settings, "_heads");
    _clipClose = StringField(settings, "_clipClose");
    _clipBuy = StringField(settings, "_clipBuy");
    // These two are checked once here because the handler below and SetContent use them without a
    // test.
    if (!_btOk->Button) throw std::runtime_error("layout PanelTask: _btOk must be a button");
    if (!_lbContent->Rich)
        throw std::runtime_error("layout PanelTask: _lbContent must be rich text");
    Instance = this;

    // What the popup does when it first becomes active.
    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
    _btOk->Button->SetHandler([this] { OnClose(); });
    _clip = _clipClose;
}

PanelTask::~PanelTask() {
    // A newer popup may already have replaced Instance, and its pointer is left alone.
    if (Instance == this) Instance = nullptr;
}

void PanelTask::SetContent(const std::string& designerText) {
    _lbContent->Rich->markup = Extensions::DecodeSymbolString(designerText);
}

// An inactive root on return means there was nothing to show; ProcessPopUp depends on this, so
// each early return has to hide the root first.
void PanelTask::PopUp(State st) {
    _root->SetActive(true);
    const auto& controller = GameController::Instance();
    const TaskTable::Data* tsk = controller.GetCurrentTask();
    if (!tsk) {
        spdlog::warn("PanelTask: task {} is not in the task table", controller.TaskId);
        _root->SetActive(false);
        return;
    }
    const auto* levels = GameTables::Instance().GetTable<LevelTable>();
    if (const auto* level = levels ? levels->Find(tsk->level) : nullptr; level && _imgHead->Image) {
        // Portraits are looked up by name in the sheet `_heads` names.
        _imgHead->Image->sprite = level->gHead;
    }
    const TaskTable::Data* final = controller.GetFinalTask();
    // Once its goal is paid, the task counts as done.
    const bool done = st == State::TaskEnd || st == State::Reward;
    // Counts finished tasks, so the current one is left out until it is paid. For a task with
    // ordinal 3 and a final one with ordinal 5, a review shows 2 and 5, the paid goal 3 and 5.
    // Without a final task the current one stands in for the total.
    SetLabel(_lbProgress,
             StringTable::Format(ProgressTextId, TaskTable::Ordinal(tsk->id) - (done ? 0 : 1),
                                 TaskTable::Ordinal(final ? final->id : tsk->id)));
    SetLabel(_btOk, StringTable::Get(OkTextId));
    // The clip, the OK label and the token groups are set back here, because a paid goal or a
    // reward shown earlier may have changed them.
    _clip = _clipClose;
    GroupOf(*_lbRemove).SetActive(false);
    GroupOf(*_lbReroll).SetActive(false);

    switch (st) {
        case State::LevelBegin: {
            // A later level names its character and its tasks; the first level's text leaves
            // the welcome to the tutorial's first page.
            const bool firstLevel =
                levels && !levels->Table.empty() && levels->Table.front().id == tsk->level;
            // A missing or empty level table also ends up here, and the text is then built with an
            // empty name if the level cannot be found.
            if (!firstLevel) {
                const auto* level = levels ? levels->Find(tsk->level) : nullptr;
                SetContent(StringTable::Format(NextLevelBeginTextId,
                                               level ? level->gName : std::string(),
                                               TaskTable::Ordinal(final ? final->id : tsk->id)));
                break;
            }
            SetContent(StringTable::Get(LevelBeginTextId));
            break;
        }
        case State::Review:
            // Shows the spins still left: a task of 10 spins at turn 4 gives 6.
            SetContent(StringTable::Format(ReviewTextId, tsk->spins - controller.Turn, tsk->goal));
            break;
        case State::TaskEnd:
            // A goal that cannot be paid is announced by the result popup instead.
            if (controller.Money < tsk->goal) {
                _root->SetActive(false);
                return;
            }
            SetContent(StringTable::Format(TaskEndTextId, tsk->goal));
            SetLabel(_btOk, StringTable::Get(PaidOkTextId));
            // OnClose plays whatever is stored here, so closing this one state sounds like a
            // payment.
            _clip = _clipBuy;
            break;
        case State::Reward:
            // With no tokens to grant the popup stays hidden and the waiting loop goes on at once.
            if (tsk->remove == 0 && tsk->reroll == 0) {
                _root->SetActive(false);
                return;
            }
            // Name only what is granted.
            SetContent(StringTable::Get(tsk->reroll == 0   ? RemoveRewardTextId
                                        : tsk->remove == 0 ? RerollRewardTextId
                                                           : RewardTextId));
            // Each group was hidden above, so only a granted token shows its label, and the
            // placing call below comes after both have been decided.
            if (tsk->reroll > 0) {
                SetLabel(_lbReroll, StringTable::Format(TokenTextId, tsk->reroll));
                GroupOf(*_lbReroll).SetActive(true);
            }
            if (tsk->remove > 0) {
                SetLabel(_lbRemove, StringTable::Format(TokenTextId, tsk->remove));
                GroupOf(*_lbRemove).SetActive(true);
            }
            // One grant alone sits in the middle.
            CentreActiveSideBySide({&GroupOf(*_lbRemove), &GroupOf(*_lbReroll)}, TokenGap);
            break;
    }
}

Routine PanelTask::ProcessPopUp(State st) {
    PopUp(st);
    if (!_root->Active()) co_return;
    // A new object for each wait, so that one finished by an earlier close cannot end this one
    // early.
    _waitClose = std::make_shared<CallbackYield>();
    co_await _waitClose;
}

void PanelTask::OnClose() {
    AudioManager::Instance().PlaySound(_clip, false);
    // Hidden before the wait is finished, so whatever resumes from it finds the popup already
    // closed.
    _root->SetActive(false);
    // PopUp can be called on its own, without ProcessPopUp, and then there may be no wait to
    // finish.
    if (_waitClose) _waitClose->Finish();
}

}  // namespace com::ostrune::fennicrest
