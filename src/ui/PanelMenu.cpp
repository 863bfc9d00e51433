/*
 * Drives the main menu and the level choice that opens over it. The constructor checks the layout
 * and wires the buttons; OnNewGame builds one scroll page per row of the level table, open or
 * locked by the archive, and centres the target level. A page's button leads through OnSelected,
 * which may ask first, to StartLevel, which writes the archive and loads the game scene.
 * OnContinue loads the same scene with the archive untouched, so the archive alone tells a resumed
 * run from a new one.
 */
#include "ui/PanelMenu.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "core/PlayScreens.h"
#include "data/Extensions.h"
#include "data/GameTables.h"
#include "data/LevelTable.h"
#include "data/StringTable.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/ui/Utf8.h"
#include "save/ArchiveManager.h"
#include "services/AudioManager.h"
#include "ui/CollectionPanel.h"
#include "ui/LayoutTexts.h"
#include "ui/PanelLogin.h"
#include "ui/PanelMessage.h"
#include "ui/PanelOption.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

constexpr const char* GameScene = "main";

// The first value of the field, or an empty string when the layout has none.
std::string StringField(const PanelSettings& settings, std::string_view field) {
    auto values = settings.Strings(field);
    return values.empty() ? std::string() : values.front();
}

// Throws while the menu is being built, so that the rest of the code can use Button without
// testing it.
UiNode& ButtonField(const PanelSettings& settings, const char* field) {
    UiNode& node = settings.Node(field);
    if (!node.Button)
        throw std::runtime_error(std::string("layout PanelMenu: ") + field + " must be a button");
    return node;
}

IAnalytics* Analytics() {
    return PlayScreens::Current().Analytics;
}

// Returns a reference, so the stand-by for a missing table is a static empty list that outlives
// the call. Callers then just loop over nothing.
const std::vector<LevelTable::Data>& LevelRows() {
    static const std::vector<LevelTable::Data> none;
    const auto* table = GameTables::Instance().GetTable<LevelTable>();
    return table ? table->Table : none;
}

// Pages are cloned from the template, so a child missing there would be missing on each of them;
// the error names it.
UiNode& PageChild(UiNode& page, const char* name) {
    UiNode* child = page.Find(name);
    if (!child) throw std::runtime_error(std::string("layout PanelMenu: a page has no ") + name);
    return *child;
}

void SetPageLabel(UiNode& page, const char* name, const std::string& text) {
    SetLabel(&PageChild(page, name), text);
}

// The level the choice centres on: the chosen one, or after a won level the newest unlocked.
int TargetLevel(const ArchiveManager::ArchiveData& ar) {
    // A level of -1 means none is chosen. With levels 1, 3 and 2 open, -1 gives 3, the highest,
    // while a stored level 2 gives 2. -1 comes back when nothing is open.
    if (ar.level != -1) return ar.level;
    if (ar.unlockLevels.empty()) return -1;
    return *std::max_element(ar.unlockLevels.begin(), ar.unlockLevels.end());
}

// Whether a level may be played; `everyLevel` for the preset guest account, which sees all.
bool LevelOpen(int level, bool everyLevel) {
    const auto& open = ArchiveManager::Archive().unlockLevels;
    return everyLevel || std::find(open.begin(), open.end(), level) != open.end();
}

}  // namespace

PanelMenu::PanelMenu(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _btStart = &ButtonField(settings, "_btStart");
    _btContinue = &ButtonField(settings, "_btContinue");
    _btOption = &ButtonField(settings, "_btOption");
    _bgm = StringField(settings, "_bgm");
    _panelLevels = &settings.Node("_panelLevels");
    _girlTemplate = &settings.Node("_girlTemplate");
    _snaper = &settings.Node("_snaper");
    _heads = StringField(settings, "_heads");
    _btPrev = &ButtonField(settings, "_btPrev");
    _btNext = &ButtonField(settings, "_btNext");
    _btBack = &ButtonField(settings, "_btBack");
    if (!_snaper->Scroll || !_snaper->Scroll->Content())
        throw std::runtime_error("layout PanelMenu: _snaper must be a scroll view with a content");
    // The template is itself page 0 and its clones are added to the content, so it has to be a
    // child there already.
    if (_girlTemplate->Parent() != _snaper->Scroll->Content())
        throw std::runtime_error("layout PanelMenu: _girlTemplate must be the view's first page");
    // OnNewGame writes to Rich on each page without a check.
    if (!PageChild(*_girlTemplate, "desc").Rich)
        throw std::runtime_error("layout PanelMenu: a page's desc must be rich text");
    // Done before any page is cloned, so the clones start from the finished texts.
    ApplyLayoutTexts(root);
    _pages.push_back(_girlTemplate);
    Instance = this;

    // What the menu does when it first becomes active.
    _btStart->Button->SetHandler([this] { OnNewGame(); });
    _btContinue->Button->SetHandler([this] { OnContinue(); });
    _btOption->Button->SetHandler([] {
        if (PanelOption::Instance) PanelOption::Instance->PopUp(false);
    });
    _btBack->Button->SetHandler([this] { OnBack(); });
    _btPrev->Button->SetHandler([this] { _snaper->Scroll->Prev(); });
    _btNext->Button->SetHandler([this] { _snaper->Scroll->Next(); });
    // Set before the choice can open below, as moving to a page may report through it.
    _snaper->Scroll->OnPageCentered = [this](int newPos, int oldPos) {
        OnGirlCentered(newPos, oldPos);
    };
    SetLabel(_btStart, StringTable::Get(StartTextId));
    SetLabel(_btContinue, StringTable::Get(ContinueTextId));

    const auto& ar = ArchiveManager::Archive();
    // Continue is offered only when the archive holds a run in progress.
    _btContinue->SetActive(ar.playing);
    ShowTitleCards();
    _panelLevels->Position = Vec2{0, 0};
    _panelLevels->SetActive(false);
    _btPrev->SetActive(false);
    AudioManager::Instance().PlayMusic(_bgm, true, false);
    // Opens the page visit that the destructor ends under the same name.
    if (auto* analytics = Analytics()) analytics->OnPageBegin(PageName);
    // Back from a won level that opened the next one: straight to the choice.
    if (!ar.playing && ar.level == -1) OnNewGame();
}

PanelMenu::~PanelMenu() {
    // The callback captures this menu, so the scroll view must not keep it.
    if (_snaper->Scroll) _snaper->Scroll->OnPageCentered = nullptr;
    if (auto* analytics = Analytics()) analytics->OnPageEnd(PageName);
    if (Instance == this) Instance = nullptr;
}

// Brings the number of pages up to `count` and lays them out one step apart. Pages are never
// deleted, only hidden, so reopening the choice adds no clones and _pages can be longer than the
// table.
void PanelMenu::EnsurePages(size_t count) {
    UiNode& content = *_snaper->Scroll->Content();
    auto& scroll = *_snaper->Scroll;
    // Without a set page size a page is as long as the view: at a width of 720, page 2 stands 1440
    // to the right of the template.
    const float step = scroll.pageSize > 0
                           ? scroll.pageSize
                           : (scroll.axis == UiScroll::Axis::Horizontal ? _snaper->RectSize().x
                                                                        : _snaper->RectSize().y);
    while (_pages.size() < count) {
        _pages.push_back(&content.AddChild(_girlTemplate->Clone()));
    }
    for (size_t k = 0; k < _pages.size(); ++k) {
        UiNode& page = *_pages[k];
        const float at = static_cast<float>(k) * step;
        if (scroll.axis == UiScroll::Axis::Horizontal)
            page.Position.x = _girlTemplate->Position.x + at;
        else
            page.Position.y = _girlTemplate->Position.y - at;
        // Rows the table no longer has (a smaller table) are not pages.
        page.SetActive(k < count);
    }
}

void PanelMenu::ShowTitleCards() const {
    // The cards of the first three levels behind the logo show what the player has opened:
    // a won level's character no longer stands there dark.
    UiNode* cards = _root->FindDescendant("cards");
    if (!cards) return;
    const auto& rows = LevelRows();
    const bool everyLevel = PanelLogin::Shigmma();
    const char* const places[] = {"front", "left", "right"};
    // Ends at the shorter of the two lists, so a table with fewer than three levels leaves the
    // other cards as the layout drew them.
    for (size_t k = 0; k < std::size(places) && k < rows.size(); ++k) {
        UiNode* card = cards->Find(places[k]);
        if (card)
            ShowPortrait(*card, LevelOpen(rows[k].id, everyLevel) ? rows[k].gHead : rows[k].gDark);
    }
}

// Opens the choice and fills each page again from the table and the archive, so levels unlocked
// meanwhile show up. Widgets are written on both the open and the locked path, because a page
// keeps what an earlier visit put there.
void PanelMenu::OnNewGame() {
    _panelLevels->SetActive(true);
    const auto& ar = ArchiveManager::Archive();
    const int target = TargetLevel(ar);
    const auto& rows = LevelRows();
    // Must come before the loop, which indexes _pages by table row.
    EnsurePages(rows.size());
    const bool everyLevel = PanelLogin::Shigmma();
    int centre = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        const auto& row = rows[k];
        UiNode& page = *_pages[k];
        // The badge appears only with no level chosen, on the newest unlocked one; a player who
        // has picked a level sees none.
        PageChild(page, "new").SetActive(ar.level == -1 && row.id == target);
        const bool unlocked = LevelOpen(row.id, everyLevel);
        UiNode& head = PageChild(page, "head");
        UiNode& bt = PageChild(page, "bt");
        auto& desc = *PageChild(page, "desc").Rich;
        if (unlocked) {
            SetPageLabel(page, "name", row.gName);
            ShowPortrait(head, row.gHead);
            SetPageLabel(page, "height", StringTable::Format(HeightTextId, row.height));
            SetPageLabel(page, "weight", StringTable::Format(WeightTextId, row.weight));
            SetPageLabel(page, "3d", StringTable::Format(FiguresTextId, row.d1, row.d2, row.d3));
            desc.markup = Extensions::DecodeSymbolString(row.gDesc);
            bt.SetActive(true);
            // A copy for the handler, which runs long after this loop.
            const int id = row.id;
            bt.Button->SetHandler([this, id] { OnSelected(id); });
            // Only an open level can move the centre; if the target is locked or absent, the
            // choice starts at page 0.
            if (row.id == target) centre = static_cast<int>(k);
        } else {
            // One question mark per character of the name, not per byte.
            SetPageLabel(page, "name", std::string(DecodeUtf8(row.gName).size(), '?'));
            ShowPortrait(head, row.gDark);
            SetPageLabel(page, "height", StringTable::Format(HeightTextId, "???"));
            SetPageLabel(page, "weight", StringTable::Format(WeightTextId, "??"));
            SetPageLabel(page, "3d", StringTable::Format(FiguresTextId, "??", "??", "??"));
            desc.markup.clear();
            bt.SetActive(false);
            // The button is hidden as well, but a handler from an earlier binding must not stay on
            // a locked page.
            bt.Button->ClearHandlers();
        }
    }
    auto& scroll = *_snaper->Scroll;
    scroll.MoveToPage(centre, false);
    // The view reports page changes; the first binding shows the controls either way.
    OnGirlCentered(scroll.Page(), scroll.Page());
}

// A sprite missing from the sheet is logged and set anyway; a gap in the art does not stop the
// menu.
void PanelMenu::ShowPortrait(UiNode& head, const std::string& sprite) const {
    // The portraits are drawn from the level table (tools/art/make_ui_atlas.py).
    if (!SpriteSheet::Instance().Has(sprite))
        spdlog::warn("Portrait \"{}\" is not in \"{}\"", sprite, _heads);
    if (head.Image) head.Image->sprite = sprite;
}

void PanelMenu::OnBack() {
    _panelLevels->SetActive(false);
}

void PanelMenu::OnContinue() {
    SceneManager::Instance().LoadScene(GameScene);
}

void PanelMenu::OnGirlCentered(int newPos, int oldPos) {
    const int count = _snaper->Scroll->PageCount();
    // An arrow is hidden where there is nothing beyond: of 3 pages, page 0 has no previous, and on
    // page 2 the sum 2 + 1 equals the count, so next goes.
    _btPrev->SetActive(newPos != 0);
    _btNext->SetActive(newPos + 1 != count);
}

// Starting over a run in progress would lose it, so the player is asked first. With no message
// panel there is nobody to ask and the level starts at once.
void PanelMenu::OnSelected(int level) {
    if (ArchiveManager::Archive().playing && PanelMessage::Instance) {
        PanelMessage::ShowYesNo(StringTable::Get(ReplaceRunTextId), [this, level](bool yes) {
            if (yes) StartLevel(level);
        });
        return;
    }
    StartLevel(level);
}

// Makes the archive describe a fresh attempt, saves it and then loads the scene. The old run's end
// is reported first, while `playing` still tells that there was one.
void PanelMenu::StartLevel(int level) {
    auto& ar = ArchiveManager::Archive();
    // A new run abandons the stored one.
    if (ar.playing)
        if (auto* analytics = Analytics()) analytics->OnLevelEnd("exit");
    ar.level = level;
    ar.playing = false;
    // A new attempt counts its own statistics: the level time starts again at 0.
    ar.levelTraceInfo = LevelTraceInfo{};
    // Saved before the scene loads, so the choice is already stored when the game begins.
    ArchiveManager::Save();
    if (auto* analytics = Analytics()) analytics->OnLevelChoose(std::to_string(level));
    SceneManager::Instance().LoadScene(GameScene);
}

// The page index equals the row index in the table, not the level id; -1 when the table has no
// such level.
int PanelMenu::PageOfLevel(int level) const {
    const auto& rows = LevelRows();
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].id == level) return static_cast<int>(k);
    return -1;
}

int PanelMenu::CentredPage() const {
    return _snaper->Scroll->Page();
}

}  // namespace com::ostrune::fennicrest
