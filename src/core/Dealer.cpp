/*
 * Draws the symbols a player may choose from and hands over the one picked. The deal methods queue
 * requests, and ProcessRequest works through them from the front: it draws the options, saves,
 * waits for the choose screen and applies the result. Cfg holds the weights and extra chances that
 * shape the draws, one part for the game and one that TurnRest resets. OnSave and OnLoad carry Cfg
 * and the queue together.
 */
#include "core/Dealer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "core/DealerRecords.h"
#include "core/Draws.h"
#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "core/PlayScreens.h"
#include "core/Tables.h"
#include "data/Extensions.h"
#include "data/WeightTable.h"
#include "save/ArchiveManager.h"
#include "save/JsonRecord.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

// The result has four entries, for rarities 1 to 4. Missing numbers become 0 and extra ones are
// dropped, so {0, 1} gives 0, 1, 0, 0.
std::vector<WeightScale> WeightScale::Parse(const std::vector<double>& numbers) {
    std::vector<WeightScale> list;
    for (int i = 0; i < 4; ++i) {
        // The detour through float rounds the number: 0.1 becomes about 0.1000000015.
        double v = i < static_cast<int>(numbers.size()) ? static_cast<float>(numbers[i]) : 0.0;
        list.push_back(WeightScale{i + 1, v});
    }
    return list;
}

namespace {
// One list for each symbol type, found by the type's value minus 1.
std::vector<RarityWeights> ThreeNeutralLists() {
    return {WeightScale::Parse({1, 1, 1, 1}), WeightScale::Parse({1, 1, 1, 1}),
            WeightScale::Parse({1, 1, 1, 1})};
}
}  // namespace

void Dealer::Config::Init() {
    gameWeights = ThreeNeutralLists();
    turnWeights = ThreeNeutralLists();
    gameChance = turnChance = optionCount = 0;
    pass = forced = false;
    insureOneMarkRarity.reset();
}

// Resets the turn's part alone. The game weights, gameChance and a pending insureOneMarkRarity
// stay, the last until a turn deal uses it.
void Dealer::Config::TurnRest() {
    pass = false;
    forced = false;
    // Every spin starts here: refill the lists in place when they have the neutral shape.
    bool shaped = turnWeights.size() == 3;
    for (const auto& list : turnWeights) shaped = shaped && list.size() == 4;
    if (shaped) {
        for (auto& list : turnWeights)
            for (int i = 0; i < 4; ++i) list[i] = WeightScale{i + 1, 1.0};
    } else {
        turnWeights = ThreeNeutralLists();
    }
    turnChance = 0;
    optionCount = 0;
}

Dealer& Dealer::Instance() {
    assert(_instance && "Dealer used outside a game session");
    return *_instance;
}

void Dealer::Init() {
    Cfg = Config{};
    Cfg.Init();
    _dealRequest.clear();
}

// Multiplies, for each rarity, the table's base weight by the game and turn scales: base 60 with
// scales 1 and 2 gives 120. With includes, a rarity that none of the listed symbols has drops to
// 0.
RarityWeights Dealer::GetCurrentWeights(SymbolType tp,
                                        const std::optional<std::vector<int>>& includes) {
    // TaskId 203 counts as task 3 here.
    int nTask = GameController::Instance().TaskId % 100;
    int base[4] = {0, 0, 0, 0};
    for (const auto& row : Table<WeightTable>().Table) {
        // There is no break, so the last fitting row wins. The rows of a type must therefore stand
        // in ascending order of task.
        if (row.type != static_cast<int>(tp) || row.task > nTask) continue;
        base[0] = row.class_1;
        base[1] = row.class_2;
        base[2] = row.class_3;
        base[3] = row.class_4;
    }
    double include[4] = {1, 1, 1, 1};
    if (includes) {
        std::fill(std::begin(include), std::end(include), 0.0);
        for (int id : *includes)
            if (auto p = GameDeck::Instance().GetPrototype(id);
                p && p->rarity >= 1 && p->rarity <= 4)
                include[p->rarity - 1] = 1;
    }
    size_t list = static_cast<size_t>(tp) - 1;
    RarityWeights out;
    for (int i = 0; i < 4; ++i) {
        const WeightScale& g = Cfg.gameWeights.at(list).at(i);
        const WeightScale& t = Cfg.turnWeights.at(list).at(i);
        out.push_back(WeightScale{g.rarity, g.scale * (include[i] * base[i]) * t.scale});
    }
    return out;
}

// Draws each option in two steps, first a rarity and then a symbol of that rarity. A draw that
// finds no rarity or no candidate is skipped, not repeated, so there may be fewer options than
// optionCount.
void Dealer::BuildOptions(DealRequest& q) {
    const std::vector<int>& unlocked = ArchiveManager::Archive().unlockLevels;
    // An empty list still counts as drawn, because ProcessRequest asks whether there is a list at
    // all.
    q.options = std::vector<int>{};
    for (int i = 0; i < q.optionCount; ++i) {
        // A request may bring weights for its first options alone; the later ones then use the
        // current weights.
        RarityWeights weights = q.optionWeights && static_cast<int>(q.optionWeights->size()) > i
                                    ? (*q.optionWeights)[i]
                                    : GetCurrentWeights(q.symbolType, q.includes);
        auto rarity =
            Extensions::RandomByFloat(weights, [](const WeightScale& w) { return w.scale; });
        if (!rarity) continue;
        // A member is reused so that its memory is kept from one draw to the next.
        std::vector<const SymbolPrototype*>& candidates = _candidates;
        candidates.clear();
        for (const auto& p : GameDeck::Instance().PrototypesOf(q.symbolType)) {
            if (p->type != q.symbolType || p->rarity != rarity->rarity || p->count <= 0) continue;
            if (!Extensions::Contains(unlocked, p->D->level)) continue;
            if (q.includes && !Extensions::Contains(*q.includes, p->id)) continue;
            if (q.excludes && Extensions::Contains(*q.excludes, p->id)) continue;
            // Keeps one symbol from being offered twice in the same request.
            if (Extensions::Contains(*q.options, p->id)) continue;
            candidates.push_back(p.get());
        }
        auto pick =
            Extensions::RandomByInt(candidates, [](const SymbolPrototype* p) { return p->count; });
        if (pick) q.options->push_back((*pick)->id);
    }
}

Routine Dealer::ProcessRequest() {
    auto& screens = PlayScreens::Current();
    while (!_dealRequest.empty()) {
        // A copy of the pointer keeps the request alive through the wait below, whatever happens
        // to the queue meanwhile.
        std::shared_ptr<DealRequest> q = _dealRequest.front();
        if (!q->options) {
            BuildOptions(*q);
            // Saved before the choice is shown, so the stored game already holds these options.
            ArchiveManager::Save();
        }
        // Built before the co_await: GCC 12 destroys a closure argument of a co_await twice.
        Routine choose = screens.Choose->ProcessChoose(*q, [this](DealRequest& r) { OnReroll(r); });
        co_await std::move(choose);
        // A result of 0 means that the player took nothing.
        if (q->result != 0) {
            screens.Analytics->OnSymbolPick(*q->options, q->result);
            auto& book = ArchiveManager::Archive().bookedSymbols;
            bool booked = std::any_of(book.begin(), book.end(),
                                      [&](const auto& b) { return b.id == q->result; });
            if (!booked) book.push_back({q->result, false});
            GameSlot::Instance().AddSymbol(q->result, 0, true);
        } else {
            screens.Analytics->OnSymbolPass(q->options.value_or(std::vector<int>{}));
        }
        // Looked up again instead of taking the front, since the queue may have changed during the
        // wait.
        auto it = std::find(_dealRequest.begin(), _dealRequest.end(), q);
        if (it != _dealRequest.end()) _dealRequest.erase(it);
    }
    screens.Coin->Bind();
    screens.Slot->Bind();
}

// The rejected options are reported as a pass first, because BuildOptions replaces them. The
// request itself stays in the queue and keeps its weights.
void Dealer::OnReroll(DealRequest& req) {
    PlayScreens::Current().Analytics->OnSymbolPass(req.options.value_or(std::vector<int>{}));
    BuildOptions(req);
    ArchiveManager::Save();
}

// The settings are offsets from one deal of three options: with optionCount 1 and turnChance 1
// there are two requests of four options each. A pass, or an optionCount of -3 or less, queues a
// single request without options.
Routine Dealer::ProcessTurnDeal() {
    if (!Cfg.pass && Cfg.optionCount + 3 > 0) {
        int n = Cfg.gameChance + Cfg.turnChance + 1;
        for (int i = 0; i < n; ++i) {
            DealRequest q;
            q.symbolType = SymbolType::Mark;
            q.optionCount = Cfg.optionCount + 3;
            q.forced = Cfg.forced;
            if (Cfg.insureOneMarkRarity) {
                // A single list covers just the first option of the first request; clearing it
                // leaves the others to the current weights.
                q.optionWeights = std::vector<RarityWeights>{*Cfg.insureOneMarkRarity};
                Cfg.insureOneMarkRarity.reset();
            }
            Enqueue(std::move(q));
        }
    } else {
        DealRequest q;
        q.symbolType = SymbolType::Mark;
        q.optionCount = 0;
        Enqueue(std::move(q));
    }
    co_await ProcessRequest();
}

// Each number in firstRare fixes the rarity of one option. For 2 and 4 the first option has
// weights 0, 1, 0, 0 and the second 0, 0, 0, 1, while the third falls back to the current weights.
// Without a task this holds for all three.
Routine Dealer::ProcessFirstTurnDeal() {
    const auto* task = GameController::Instance().GetCurrentTask();
    std::vector<int> rares = task ? Extensions::ToIntArray(task->firstRare) : std::vector<int>{};
    DealRequest q;
    q.symbolType = SymbolType::Mark;
    q.optionCount = 3;
    std::vector<RarityWeights> weights;
    for (size_t i = 0; i < 3 && i < rares.size(); ++i) {
        std::vector<double> numbers(4, 0.0);
        if (rares[i] >= 1 && rares[i] <= 4) numbers[rares[i] - 1] = 1.0;
        weights.push_back(WeightScale::Parse(numbers));
    }
    q.optionWeights = std::move(weights);
    Enqueue(std::move(q));
    co_await ProcessRequest();
}

Routine Dealer::ProcessTaskDeal() {
    const auto* task = GameController::Instance().GetCurrentTask();
    // Without a task nothing is added, but requests already waiting are still processed.
    AddItemDealRequest(task ? task->item : 0);
    co_await ProcessRequest();
}

// Only queues; the caller has to see that ProcessRequest runs.
void Dealer::AddItemDealRequest(int count) {
    for (int i = 0; i < count; ++i) {
        DealRequest q;
        q.symbolType = SymbolType::Item;
        q.optionCount = 3;
        Enqueue(std::move(q));
    }
}

void Dealer::ManualDeal(SymbolType tp, int chance, const std::optional<std::vector<double>>& rare) {
    for (int i = 0; i < chance; ++i) {
        DealRequest q;
        q.symbolType = tp;
        q.optionCount = 3;
        if (rare) {
            RarityWeights w = WeightScale::Parse(*rare);
            // One copy for each of the three options, as a list applies to a single option.
            q.optionWeights = std::vector<RarityWeights>{w, w, w};
        }
        Enqueue(std::move(q));
    }
    // Started as a routine of its own, since this method is no coroutine and cannot wait for the
    // choice.
    GameController::Instance().StartRoutine(ProcessRequest(), "Dealer.ProcessRequest");
}

void Dealer::OnSave(JsonStreamWriter& w) {
    JsonTextWriter& js = w.Js();
    js.WritePropertyName("cfg");
    // The text of the last save is reused while Cfg still matches its snapshot. Text and snapshot
    // must be renewed together, or a stale text would be written.
    if (!_cfgSaved || !ConfigMatches(Cfg, _savedCfgBits)) {
        _savedCfgText.clear();
        JsonTextWriter cfg(_savedCfgText);
        WriteConfig(cfg, Cfg);
        SnapshotConfig(Cfg, _savedCfgBits);
        _cfgSaved = true;
    }
    js.WriteRawValue(_savedCfgText);
    js.WritePropertyName("req");
    js.WriteStartArray();
    for (const auto& q : _dealRequest) WriteRequest(js, *q);
    js.WriteEndArray();
}

void Dealer::OnLoad(JsonStreamReader& r) {
    // What this writer wrote is read straight from the tokens; anything else through the trees,
    // which also name what is wrong.
    const size_t start = r.Js().Position();
    // Read into locals, so that a failed attempt leaves Cfg and the queue as they were.
    Config cfg;
    std::vector<DealRequest> requests;
    if (ReadWrittenShape(r.Js(), cfg, requests)) {
        Cfg = std::move(cfg);
        _dealRequest.clear();
        for (auto& q : requests) Enqueue(std::move(q));
        return;
    }
    // The attempt may have consumed tokens, so the slower way starts again from the same position.
    r.Js().Seek(start);
    Cfg = r.ObjectProperty<Config>("cfg");
    _dealRequest.clear();
    ordered_json req = r.ObjectProperty("req");
    // Anything but an array leaves the queue empty.
    if (req.is_array())
        for (const auto& q : req) {
            DealRequest one;
            JsonStrictGet(q, "req", one);
            Enqueue(std::move(one));
        }
}

}  // namespace com::ostrune::fennicrest
