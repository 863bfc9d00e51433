/*
 * Presents one deal request as a row of cards and keeps a coroutine suspended until the player
 * answers. ProcessChoose stores the request, fills the panel from it and then waits on
 * _waitChoose; picking or skipping finishes that wait, and a pick first writes its id into the
 * request. A reroll changes the same request in place and redraws, so the wait goes on. A non-null
 * _request means an offer is on show, and the handlers test it or the wait before acting, because
 * presses and video callbacks can arrive early or late.
 */
#include "ui/PanelChoose.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "core/Dealer.h"
#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "data/Extensions.h"
#include "data/GameAssets.h"
#include "data/GameTables.h"
#include "data/RareTable.h"
#include "data/StringTable.h"
#include "engine/Input.h"
#include "save/ArchiveManager.h"
#include "services/AdManager.h"
#include "ui/CentredRow.h"
#include "ui/IconNames.h"
#include "ui/LayoutTexts.h"
#include "ui/PanelDetail.h"
#include "ui/PanelTutorial.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

std::array<std::string, 2> SpritePair(const PanelSettings& settings, std::string_view field) {
    auto names = settings.Strings(field);
    if (names.size() != 2)
        throw std::runtime_error("layout PanelChoose: field " + std::string(field) +
                                 " needs two sprites");
    return {names[0], names[1]};
}

// A request without options reads as an empty list. The static vector lets this return a reference
// in both cases; a reference into the request lasts only until its options are replaced.
const std::vector<int>& OptionsOf(const DealRequest& req) {
    static const std::vector<int> none;
    return req.options ? *req.options : none;
}

// One of the tutorial's routines, when the tutorial is on screen.
Routine TutorialStep(Routine (PanelTutorial::*step)()) {
    // Without a tutorial the routine ends at once, so ProcessChoose can await each step
    // unconditionally.
    if (PanelTutorial* tutorial = PanelTutorial::Instance) co_await (tutorial->*step)();
}

}  // namespace

PanelChoose::PanelChoose(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _bkgMark = SpritePair(settings, "_bkgMark");
    _bkgItem = SpritePair(settings, "_bkgItem");
    _bkgEssence = SpritePair(settings, "_bkgEssence");
    _list.SetTemplate(&settings.Node("_list"));
    _lbTitle = &settings.Node("_lbTitle");
    _lbEmpty = &settings.Node("_lbEmpty");
    _lbTask = &settings.Node("_lbTask");
    _imgBkg = &settings.Node("_imgBkg");
    _imgBar = &settings.Node("_imgBar");
    _btReroll = &settings.Node("_btReroll");
    _btIgnore = &settings.Node("_btIgnore");
    if (!_btReroll->Button || !_btIgnore->Button)
        throw std::runtime_error("layout PanelChoose: _btReroll and _btIgnore must be buttons");
    ApplyLayoutTexts(root);
    Instance = this;

    // Must be read before Peek first runs, because Peek sets the alpha to 0 and later restores it
    // from this copy.
    if (_root->Image) _shade = _root->Image->color.a;
    // What the panel does when it first becomes active.
    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
    _btReroll->Button->SetHandler([this] { OnReroll(); });
    _btIgnore->Button->SetHandler([this] { OnIgnore(); });
    // The peek buttons are optional: a layout without them still works, and Peek checks both for
    // null.
    _btPeek = settings.OptionalNode("_btPeek");
    _btBack = settings.OptionalNode("_btBack");
    if (_btPeek && _btPeek->Button) _btPeek->Button->SetHandler([this] { Peek(true); });
    if (_btBack && _btBack->Button) _btBack->Button->SetHandler([this] { Peek(false); });
    if (_btBack) _btBack->SetActive(false);
}

void PanelChoose::Peek(bool on) {
    // The offer steps aside: the board and the bar's buttons take presses, the offer waits.
    _peeking = on;
    _imgBkg->SetActive(!on);
    if (_root->Image) {
        // With the root image no longer a raycast target, presses pass through to what lies behind
        // the panel.
        _root->Image->raycastTarget = !on;
        _root->Image->color.a = on ? 0 : _shade;
    }
    if (_btBack) _btBack->SetActive(on);
    if (_btPeek) _btPeek->SetActive(!on);
}

PanelChoose::~PanelChoose() {
    // Cleared only if it still points here, so destroying an old panel does not unregister a newer
    // one.
    if (Instance == this) Instance = nullptr;
}

Routine PanelChoose::ProcessChoose(DealRequest& req, std::function<void(DealRequest&)> onReroll) {
    _onReroll = std::move(onReroll);
    _request = &req;
    _root->SetActive(true);
    // Starts each offer unpeeked, whatever state the panel was left in.
    Peek(false);
    // The callbacks are registered before the steps below are awaited, so that the tutorial can
    // swap in its scripted options while they run.
    if (PanelTutorial* tutorial = PanelTutorial::Instance) {
        tutorial->OnStep3SetOptions([this] { SetTutorialStep3Options(); });
        tutorial->OnStep6SetOptions([this] { SetTutorialStep6Options(); });
    }
    UpdatePanel();
    co_await TutorialStep(&PanelTutorial::ProcessStep3);
    co_await TutorialStep(&PanelTutorial::ProcessStep6);
    // Created only after the tutorial steps. Until then _waitChoose is null or the finished wait
    // of an earlier offer, so WaitingForChoice is false and presses on cards or skip do nothing.
    _waitChoose = std::make_shared<CallbackYield>();
    co_await _waitChoose;
    co_await TutorialStep(&PanelTutorial::ProcessSetp4);
    Peek(false);
    _root->SetActive(false);
    // The dealer forgets the request once answered.
    _request = nullptr;
    _onReroll = nullptr;
}

void PanelChoose::ApplyBackground(const std::array<std::string, 2>& sprites) {
    if (_imgBkg->Image) _imgBkg->Image->sprite = sprites[0];
    if (_imgBar->Image) _imgBar->Image->sprite = sprites[1];
}

void PanelChoose::UpdatePanel() {
    if (!_request) return;
    const DealRequest& req = *_request;
    const int type = static_cast<int>(req.symbolType);
    const auto& options = OptionsOf(req);
    // Title and empty text ids are the type's number plus a base: a type numbered 2 would use text
    // 3 as title and 2 + 4 = 6 for an empty offer.
    SetLabel(_lbTitle, StringTable::Get(type + TitleTextBase));
    switch (req.symbolType) {
        case SymbolType::Item:
            ApplyBackground(_bkgItem);
            break;
        case SymbolType::Essence:
            ApplyBackground(_bkgEssence);
            break;
        default:
            ApplyBackground(_bkgMark);
            break;
    }
    // A forced offer with options must be answered by a pick.
    _btIgnore->SetActive(!req.forced || options.empty());
    const auto& controller = GameController::Instance();
    bool reroll =
        controller.TokenReroll > 0 && req.optionCount > 0 && req.symbolType == SymbolType::Mark;
    _btReroll->SetActive(reroll);
    // Has to follow both SetActive calls, because the row is centred on the buttons that are
    // shown.
    CentreActiveSideBySide({_btReroll, _btIgnore}, ButtonGap);
    SetLabel(_btReroll, StringTable::Format(RerollTextId, controller.TokenReroll));
    const auto* task = controller.GetCurrentTask();
    // A task of 5 spins on turn 2 shows 3 left; without a task both numbers are 0.
    int spinsLeft = task ? task->spins - controller.Turn : 0;
    SetLabel(_lbTask, StringTable::Format(TaskTextId, spinsLeft, task ? task->goal : 0));
    SetLabel(_lbEmpty, options.empty() ? StringTable::Get(type + EmptyTextBase) : std::string());
    BindList();
}

void PanelChoose::BindList() {
    if (!_request) return;
    _list.BindData(OptionsOf(*_request), [this](UiNode& view, int id) { BindCard(view, id); });
    PlaceCards();
}

void PanelChoose::BindCard(UiNode& view, int id) {
    // The prototype can be missing. The card is then still bound, with the id as its name, a
    // product of 0 and no badge or description, and it can still be picked.
    auto p = GameDeck::Instance().GetPrototype(id);
    const SymbolTable::Data* row = p ? p->D : nullptr;
    if (!row) spdlog::warn("PanelChoose: no prototype for offered symbol {}", id);
    const RareTable* rares = GameTables::Instance().GetTable<RareTable>();
    const RareTable::Data* rare = rares && p ? rares->Find(p->rarity) : nullptr;

    SetLabel(view.Find("name"), row ? row->name : std::to_string(id));
    if (UiNode* icon = view.Find("icon"); icon && icon->Image)
        icon->Image->sprite = GameAssets::SpriteName(id);
    if (UiNode* badge = view.Find("b/rare"); badge && badge->Image)
        badge->Image->sprite = rare ? rare->icon : std::string();
    SetLabel(view.Find("b/coin/product"), Extensions::ToSignString(row ? row->product : 0));
    if (UiNode* coin = view.Find("b/coin")) coin->SetActive(p && p->type == SymbolType::Mark);
    if (UiNode* desc = view.Find("desc"); desc && desc->Rich)
        desc->Rich->markup = row ? Extensions::DecodeSymbolString(row->desc) : std::string();

    // Only a video value of exactly 1 makes a video card. It shows bt2 instead of bt1, and only
    // the button shown receives the pick handler.
    const bool video = row && row->video == 1;
    UiNode* bt1 = view.Find("bt1");
    UiNode* bt2 = view.Find("bt2");
    if (bt1) bt1->SetActive(!video);
    if (bt2) bt2->SetActive(video);
    UiNode* pick = video ? bt2 : bt1;
    if (pick && pick->Button) pick->Button->SetHandler([this, video, id] { OnChoose(video, id); });
    if (view.Button)
        view.Button->SetHandler([id, desc = view.Find("desc")] {
            // A picture in the description is named; elsewhere the card opens its page.
            if (desc && NameIconAt(*desc, Input::Instance().PointerPosition()) != 0) return;
            if (PanelTutorial* tutorial = PanelTutorial::Instance) tutorial->OnStep7OpenDetail();
            if (auto* detail = PanelDetail::Instance) detail->Popup(id, 0, nullptr);
        });
}

void PanelChoose::PlaceCards() {
    const int n = _list.Count();
    // Also keeps the division by n below from dividing by zero.
    if (n == 0) return;
    const float width = _list.Template()->Size.x;
    // Cards keep a gap of 12 until the row would exceed ListWidth, then step and scale shrink
    // together. With a width of 200, three cards get step min(212, 220) = 212 at scale 1 and sit
    // at -212, 0 and 212. Four get step 165 and scale 165 / 212, about 0.78, at -247.5, -82.5,
    // 82.5 and 247.5.
    const float step = std::min(width + 12, ListWidth / n);
    const float scale = std::min(1.0f, step / (width + 12));
    for (int i = 0; i < n; ++i) {
        UiNode& card = *_list.Pool()[i];
        card.Position = Vec2{(i - (n - 1) / 2.0f) * step, card.Position.y};
        card.Scale = Vec2{scale, scale};
    }
}

UiNode* PanelChoose::Card(int index) const {
    if (index < 0 || index >= _list.Count()) return nullptr;
    return _list.Pool()[index];
}

void PanelChoose::OnChoose(bool isVideo, int dataId) {
    // Cards can be pressed while the tutorial's pages still hold the offer: no answer yet.
    if (!_request || !WaitingForChoice()) return;
    if (!isVideo) {
        // The result goes in before Finish, which lets ProcessChoose run on and drop the request.
        _request->result = dataId;
        _waitChoose->Finish();
        return;
    }
    // The answer may come frames later; it belongs to the request on show when it was asked.
    DealRequest* asked = _request;
    // The callback keeps its own share of this wait. Comparing the request pointer alone would not
    // do: a later request could sit at the same address, but the old wait would be finished by
    // then. A failed video leaves the offer open.
    auto wait = _waitChoose;
    AdManager::Instance().PlayRewardVideo(VideoSource, [this, asked, wait, dataId](bool ok) {
        if (!ok || _request != asked || !wait->KeepWaiting()) return;
        asked->result = dataId;
        wait->Finish();
    });
}

void PanelChoose::OnIgnore() {
    // The request's result is left as it was, so a skip writes no id.
    if (WaitingForChoice()) _waitChoose->Finish();
}

void PanelChoose::OnReroll() {
    if (!_request) return;
    auto& controller = GameController::Instance();
    // The button is hidden without a token; a late press must not spend one that is not there.
    if (controller.TokenReroll <= 0) return;
    // The callback may replace the options inside the request. The redraw below comes after the
    // token is taken, so spending the last one also hides the reroll button.
    if (_onReroll) _onReroll(*_request);
    controller.TokenReroll -= 1;
    GameSlot::Instance().OnReroll();
    // The dealer saved the new options before the token went: without this save a game
    // stopped now came back with the new offer and the token both.
    ArchiveManager::Save();
    UpdatePanel();
    PlayScreens::Current().Analytics->OnUseReroll();
}

void PanelChoose::ReplaceOptions(const std::array<int, 3>& ids) {
    // Changes the request only; the cards on screen stay as they are until BindList or UpdatePanel
    // runs.
    if (_request) _request->options = std::vector<int>(ids.begin(), ids.end());
}

void PanelChoose::SetTutorialStep3Options() {
    ReplaceOptions(TutorialStep3Options);
}

void PanelChoose::SetTutorialStep6Options() {
    ReplaceOptions(TutorialStep6Options);
}

}  // namespace com::ostrune::fennicrest
