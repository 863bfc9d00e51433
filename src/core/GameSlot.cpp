#include "core/GameSlot.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cassert>
#include <utility>

#include "core/Draws.h"
#include "core/GameDeck.h"
#include "core/Tables.h"
#include "core/WishList.h"
#include "data/ConfigTable.h"
#include "data/Extensions.h"
#include "data/LevelTable.h"
#include "save/ArchiveManager.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest {

GameSlot& GameSlot::Instance() {
    assert(_instance && "GameSlot used outside a game session");
    return *_instance;
}

void GameSlot::Init() {
    Height = ConfigTable::GetInt(ConfigTable::KeyBoardHeight);
    Width = ConfigTable::GetInt(ConfigTable::KeyBoardWidth);
    if (Height <= 0 || Width <= 0) {
        // A board without cells cannot be played; keep the usual 5 x 4.
        spdlog::error("Board size {} x {} in the configuration table is not usable; using 5 x 4",
                      Width, Height);
        Height = 4;
        Width = 5;
    }
    _slotSize = Width * Height;
    Clear();
    auto& ar = ArchiveManager::Archive();
    // For a run in progress the lists are left empty for OnLoad to fill, and no starting symbols
    // are drawn.
    if (ar.playing) return;
    // A level that is not in the table adds no symbols; the spin below then fills the board with
    // empty marks.
    if (const auto* level = Table<LevelTable>().Find(ar.level)) {
        for (int id : Extensions::ToIntArray(level->init)) AddSymbol(id, 0, true);
    }
    Spin();
}

void GameSlot::Clear() {
    // The lists of what left the board are followed by their saved text; only what was on
    // the board goes back for reuse.
    SymbolList inPlay = Symbols.Take();
    for (auto& s : inPlay) Drop(s);
    for (auto& s : _replaced) Drop(s);
    _replaced.clear();
    Consumed.clear();
    Removed.clear();
}

void GameSlot::Drop(SymbolPtr& s) {
    // A count of 1 means this list held the last reference. A mark still held elsewhere must not
    // be reset for reuse, so only the reference is dropped.
    if (s->DataID == EmptyID && s.use_count() == 1)
        if (GameDeck* deck = GameDeck::InstancePtr()) deck->Recycle(std::move(s));
    s.reset();
}

void GameSlot::Spin() {
    for (auto& s : _replaced) Drop(s);
    _replaced.clear();
    // Plain pointers: every symbol placed stays in Symbols throughout. One walk drops the
    // empty marks and sorts out the locks and the marks in list order: a long run owns
    // thousands of marks.
    std::vector<Symbol*>& placement = _placement;
    std::vector<Symbol*>& marks = _shuffled;
    placement.clear();
    marks.clear();
    Symbols.EraseIf([this, &placement, &marks](SymbolPtr& s) {
        if (s->DataID == EmptyID) {
            Drop(s);
            return true;
        }
        if (s->DataID == LockID)
            placement.push_back(s.get());
        else if (s->IsMark() && s->DataID > 1000)
            marks.push_back(s.get());
        return false;
    });
    Extensions::Shuffle(marks);
    for (Symbol* m : marks) {
        if (static_cast<int>(placement.size()) < _slotSize)
            placement.push_back(m);
        else
            m->active = false;
    }
    while (static_cast<int>(placement.size()) < _slotSize) {
        SymbolPtr empty = AddSymbol(EmptyID, 0, true);
        if (!empty) break;  // the empty mark's supply must never run out
        placement.push_back(empty.get());
    }
    Extensions::Shuffle(placement);
    for (size_t i = 0; i < placement.size(); ++i) {
        placement[i]->active = true;
        placement[i]->x = static_cast<int>(i) % Width;
        placement[i]->y = static_cast<int>(i) / Width;
    }
}

template <class Fn>
void GameSlot::Broadcast(Symbol::Hook hook, Fn fn, bool skipMarks) {
    // Nobody to tell: most boards answer no hook but the spin's own.
    const BoardView& board = Board();
    if ((board.hooks & hook) == 0) return;
    // Only what is in play is told, and nothing already listed comes into play during a walk
    // (only new symbols do, and they are not in this snapshot).
    // Raw pointers suffice: a symbol that leaves during the walk moves to another list and
    // stays alive at least until the next spin. A nested walk appends its own snapshot after
    // this one and removes it when done, so indexes stay valid while pointers may not.
    const size_t from = _walk.size();
    _walk.insert(_walk.end(), board.inPlay.begin(), board.inPlay.end());
    const size_t to = _walk.size();
    struct Unwind {
        std::vector<Symbol*>& walk;
        size_t from;
        ~Unwind() { walk.resize(from); }
    } unwind{_walk, from};
    for (size_t i = from; i < to; ++i) {
        Symbol* s = _walk[i];
        if (!s || !s->active) continue;
        if (skipMarks && s->IsMark()) continue;
        if (!s->Answers(hook)) continue;  // its handler would do nothing
        fn(*s);
    }
}

// Marks are skipped here; only the other symbols hear that a task begins.
void GameSlot::OnTaskBegin() {
    Broadcast(
        Symbol::HookTaskBegin, [](Symbol& s) { s.HandleTaskBegin(); }, true);
}
void GameSlot::OnTurnBegin() {
    Broadcast(Symbol::HookTurnBegin, [](Symbol& s) { s.HandleTurnBegin(); });
}
void GameSlot::OnSpin() {
    Broadcast(Symbol::HookSpin, [](Symbol& s) { s.HandleSpin(); });
}
void GameSlot::OnSpinWish() {
    Broadcast(Symbol::HookSpinWish, [](Symbol& s) { s.HandleSpinWish(); });
}
void GameSlot::OnSpinEnd() {
    Broadcast(Symbol::HookSpinEnd, [](Symbol& s) { s.HandleSpinEnd(); });
}
void GameSlot::OnReroll() {
    Broadcast(Symbol::HookReroll, [](Symbol& s) { s.HandleReroll(); });
}
// Remove calls this while the symbol is still in Symbols, so an active one that answers the hook
// also hears of its own consumption.
void GameSlot::OnConsume(Symbol& s) {
    Broadcast(Symbol::HookConsumed, [&s](Symbol& o) { o.HandleConsumed(s); });
}
void GameSlot::OnRemove(Symbol& s) {
    Broadcast(Symbol::HookRemoved, [&s](Symbol& o) { o.HandleRemoved(s); });
}
void GameSlot::OnSpawn(Symbol& s) {
    Broadcast(Symbol::HookSpawn, [&s](Symbol& o) { o.HandleSpawn(s); });
}

void GameSlot::OnUse(int id) {
    SymbolPtr s = GetSymbol(id);
    if (!s) return;
    // The symbol may sit in Consumed or Removed, and the handler may change it, so the kept text
    // of both lists is given up first.
    ForgetSavedLists();
    s->HandleOnUse();
    // The effect has already run by now. A defender can still keep the symbol on the board, and
    // for one that had left earlier this does nothing, since Remove searches Symbols alone.
    Remove(id, true, nullptr);
}

void GameSlot::OnToggle(int id, bool isOne) {
    ForgetSavedLists();
    if (SymbolPtr s = GetSymbol(id)) s->HandleOnToggle(isOne);
}

SymbolPtr GameSlot::GetSymbol(int instID) const {
    for (const SymbolList* list : {&Symbols.Items(), &Consumed, &Removed, &_replaced})
        for (const auto& s : *list)
            if (s->InstID == instID) return s;
    return nullptr;
}

// Looks at inactive symbols too, so the result need not occupy a cell.
SymbolPtr GameSlot::GetFirstInstance(int pid) const {
    for (const auto& s : Symbols)
        if (s->DataID == pid) return s;
    return nullptr;
}

SymbolList GameSlot::GetMarksInSlot() const {
    SymbolList out;
    for (const auto& s : Symbols)
        if (s->active && s->IsMark()) out.push_back(s);
    return out;
}

SymbolRefs GameSlot::MarksInSlot() const {
    return MarksInSlotIn(nullptr);
}

SymbolRefs GameSlot::MarksInSlotIn(const std::vector<int>* deck) const {
    SymbolRefs out;
    for (const BoardMark& m : Board().marks)
        if (m.s && (!deck || Extensions::Contains(*deck, m.s->DataID))) out.push_back(m.s);
    return out;
}

SymbolRefs GameSlot::MarksInSlotOf(int pid) const {
    SymbolRefs out;
    for (const BoardMark& m : Board().marks)
        if (m.s && m.s->DataID == pid) out.push_back(m.s);
    return out;
}

const std::vector<std::pair<int, int>>& GameSlot::OrdinaryMarkCounts() const {
    const BoardView& board = Board();
    if (board.counted) return board.counts;
    auto& counts = _board.counts;  // a handful of ids
    for (const BoardMark& m : board.marks) {
        if (!m.s || m.s->DataID <= 1000) continue;
        const int id = m.s->DataID;
        auto it =
            std::find_if(counts.begin(), counts.end(), [id](auto& c) { return c.first == id; });
        if (it == counts.end())
            counts.emplace_back(id, 1);
        else
            ++it->second;
    }
    _board.counted = true;
    return counts;
}

std::optional<size_t> GameSlot::LargestKindGroup() const {
    if (!NeighborsAreMutual()) return std::nullopt;
    return Board().LargestKindGroup();
}

bool GameSlot::InPlay(const Symbol& s) const {
    return Board().Holds(s);
}

const BoardView& GameSlot::Board() const {
    if (!BoardKept()) _board.Rebuild(Symbols, Width, Height);
    return _board;
}

SymbolRefs GameSlot::GetNearSlots(int x, int y) const {
    return GetNearSlotsIn(x, y, nullptr);
}

bool GameSlot::NeighborsAreMutual() const {
    for (const auto& weak : _finders) {
        auto f = weak.lock();
        if (f && f->Widening()) return false;
    }
    return true;
}

SymbolRefs GameSlot::GetNearSlotsIn(int x, int y, const std::vector<int>* deck) const {
    SymbolRefs out;
    const BoardView& board = Board();
    // Asked once per query rather than per mark: finders outlive their time in play, and most
    // widen nothing on most turns (the list stays empty then, and allocates nothing).
    std::vector<INeighborFinder*> widening;
    for (const auto& weak : _finders) {
        auto f = weak.lock();
        if (f && f->Widening()) widening.push_back(f.get());
    }
    const auto wanted = [deck](const Symbol& s) {
        return !deck || Extensions::Contains(*deck, s.DataID);
    };
    // Around (x, y) but not on it; in 64 bits, as a cell read from an archive may be anywhere.
    const auto around = [x, y](const BoardMark& m) {
        const int64_t dx = int64_t{m.x} - x;
        const int64_t dy = int64_t{m.y} - y;
        return static_cast<uint64_t>(dx + 1) <= 2 && static_cast<uint64_t>(dy + 1) <= 2 &&
               (dx != 0 || dy != 0);
    };
    if (const uint64_t cells = widening.empty() ? board.NearCells(x, y) : 0) {
        // The usual query, from a cell of the board: a mark there is near by its cell's bit;
        // one off the board (or a hole, cell -1) is asked on its own.
        for (const BoardMark& m : board.marks) {
            if (m.cell >= 0 ? ((cells >> m.cell) & 1) == 0 : !m.s || !around(m)) continue;
            if (wanted(*m.s)) out.push_back(m.s);
        }
        return out;
    }
    for (const BoardMark& m : board.marks) {
        if (!m.s || (m.x == x && m.y == y)) continue;
        bool near = around(m);
        for (size_t f = 0; !near && f < widening.size(); ++f)
            near = widening[f]->IsNeighbor(*m.s, m.x, m.y);
        if (near && wanted(*m.s)) out.push_back(m.s);
    }
    return out;
}

namespace {
// Brings a view that was current before a change the board made itself up to date with it.
void Follow(BoardView& board, const Symbol* gone, Symbol* added) {
    if (gone) board.Forget(gone);
    if (added) board.Append(*added);
    board.epoch = BoardEpoch;
}
}  // namespace

SymbolPtr GameSlot::AddSymbol(int dataId, int instid, bool relpaceEmpty) {
    SymbolPtr s = GameDeck::Instance().PopSymbol(dataId, true, instid);
    if (!s) return nullptr;
    if (relpaceEmpty && s->IsMark() && s->DataID != EmptyID) {
        auto it = std::find_if(Symbols.begin(), Symbols.end(),
                               [](const SymbolPtr& o) { return o->DataID == EmptyID; });
        if (it != Symbols.end()) {
            SymbolPtr empty = *it;
            // The spawn takes the empty mark's cell and goes to the end of the list: the view
            // follows that instead of looking again.
            const bool follow = BoardKept();
            ReplaceInSlot(*s, *empty);
            Symbols.erase(it);
            _replaced.push_back(empty);
            Symbols.push_back(s);
            if (follow) Follow(_board, empty.get(), s.get());
            OnSpawn(*s);
            return s;
        }
    }
    Symbols.push_back(s);
    if (!s->IsMark()) {
        const bool follow = BoardKept();
        s->active = true;
        if (follow) Follow(_board, nullptr, s.get());
        s->HandleOnToggle(true);
    }
    OnSpawn(*s);
    return s;
}

SymbolPtr GameSlot::CloneMark(const Symbol& origin) {
    // Not counted against the supply; isClone makes Remove leave the supply alone as well. The
    // copy is inactive until a spin deals it a cell, and no spawn is announced.
    SymbolPtr s = GameDeck::Instance().PopSymbol(origin.DataID, false, 0);
    if (!s) return nullptr;
    s->active = false;
    s->isClone = true;
    Symbols.push_back(s);
    return s;
}

void GameSlot::ReplaceInSlot(Symbol& newSymbol, const Symbol& oldSymbol) {
    // The usual case, the newest symbol coming into play, is followed without a new look.
    const bool follow =
        BoardKept() && !newSymbol.active && !Symbols.empty() && Symbols.back().get() == &newSymbol;
    newSymbol.x = oldSymbol.x;
    newSymbol.y = oldSymbol.y;
    newSymbol.active = true;
    if (follow) Follow(_board, nullptr, &newSymbol);
}

void GameSlot::Remove(int id, bool isConsume, const SymbolPtr& replacement) {
    auto it = std::find_if(Symbols.begin(), Symbols.end(),
                           [id](const SymbolPtr& o) { return o->InstID == id; });
    if (it == Symbols.end()) return;
    SymbolPtr s = *it;
    if (!replacement && isConsume) {
        bool forbidden = false;
        for (const auto& weak : _defender) {
            auto d = weak.lock();
            if (d && d->IsForbidden(*s)) forbidden = true;  // every defender is asked
        }
        if (forbidden) return;
    }
    if (s->IsMark() && s->active) {
        SymbolPtr occupant = replacement ? replacement : AddSymbol(EmptyID, 0, true);
        if (occupant) ReplaceInSlot(*occupant, *s);
    }
    if (replacement) {
        _replaced.push_back(s);
    } else if (isConsume) {
        Consumed.push_back(s);
        OnConsume(*s);
    } else {
        Removed.push_back(s);
        OnRemove(*s);
    }
    const bool follow = BoardKept();
    Symbols.Erase(s);
    if (follow) Follow(_board, s.get(), nullptr);
    if (!s->isClone) GameDeck::Instance().PushSymbol(s->DataID);
}

void GameSlot::ExecuteWish() {
    // Taken out of the member while in use: a wish carried out here may not start another
    // execution, but if it did, that one would work on a list of its own.
    std::vector<Wish*> work = std::move(_work);
    work.clear();
    WishList::Instance().ForeachModify([&work](Wish& w) {
        // Left out are coin wishes, those already carried out and those that were stopped.
        if (w.IsCoinWish() || w.state == WishState::Confirmed || w.Stopped()) return false;
        work.push_back(&w);
        return true;
    });
    bool progress = true;
    // Repeats until a full pass runs nothing, because wishes can depend on each other. A spawn
    // that waits for a consumption runs in the same pass, but a removal that waits for a spawn
    // needs a second one. Wishes whose condition is never met stay pending and do not keep the
    // loop going.
    while (progress) {
        progress = false;
        progress |= ExecutList(work, WishType::Remove, &GameSlot::RemoveSymbol);
        progress |= ExecutList(work, WishType::Consume, &GameSlot::ConsumSymbol);
        progress |= ExecutList(work, WishType::Replace, &GameSlot::ReplaceSymbol);
        progress |= ExecutList(work, WishType::Spawn, &GameSlot::SpawnSymbol);
    }
    // Emptied before it goes back, so no wish pointers outlive the call while the capacity is
    // kept.
    work.clear();
    _work = std::move(work);
}

bool GameSlot::ExecutList(std::vector<Wish*>& ws, WishType tp, WishOp op) {
    bool ran = false;
    for (Wish* w : ws) {
        if (w->type != tp || w->state != WishState::Pending) continue;
        if (w->depend && w->depend->state != WishState::Confirmed) continue;
        (this->*op)(*w);
        // Set whether or not the board changed, for example when the target was already gone. Each
        // wish thus runs at most once, which lets the outer loop end.
        w->state = WishState::Confirmed;
        ran = true;
    }
    return ran;
}

void GameSlot::RemoveSymbol(Wish& w) {
    Remove(w.target, false, nullptr);
}
void GameSlot::ConsumSymbol(Wish& w) {
    Remove(w.target, true, nullptr);
}

void GameSlot::ReplaceSymbol(Wish& w) {
    // The new symbol gets the id in target and takes no empty cell, because Remove hands it the
    // cell of the source. If the draw fails, r is null and the source is removed as usual.
    SymbolPtr r = AddSymbol(w.spawnPrototype, w.target, false);
    Remove(w.source, false, r);
}

void GameSlot::SpawnSymbol(Wish& w) {
    AddSymbol(w.spawnPrototype, w.target, true);
}

template <class Io>
void GameSlot::Fields(Io& io) {
    SymbolListField(io, "symbol", Symbols);
    SymbolListField(io, "consume", Consumed, &_savedConsumed);
    SymbolListField(io, "removed", Removed, &_savedRemoved);
    SymbolListField(io, "replace", _replaced);
}

void GameSlot::OnSave(JsonStreamWriter& w) {
    Fields(w);
}

void GameSlot::OnLoad(JsonStreamReader& r) {
    Fields(r);
}

void GameSlot::SymbolListField(JsonStreamWriter& w, const char* name, const SymbolList& list,
                               SavedSymbolList* kept) {
    JsonTextWriter& js = w.Js();
    if (kept) {
        kept->Write(js, name, list);
        return;
    }
    // Each element as Symbol::SavedElement keeps it: only symbols that changed are rendered.
    js.WritePropertyName(name);
    js.WriteStartArray();
    for (const auto& s : list) {
        if (!s) throw JsonStreamError(std::string("null element in the list \"") + name + "\"");
        js.WriteRawValue(s->SavedElement());
    }
    js.WriteEndArray();
}

void GameSlot::SymbolListField(JsonStreamReader& r, const char* name, SymbolList& list,
                               SavedSymbolList*) {
    list.clear();
    r.Array(name, list, [&r]() -> SymbolPtr {
        int iid = 0, did = 0;
        r.Property("iid", iid);
        r.Property("did", did);
        SymbolPtr s = GameDeck::Instance().CreateSymbol(did, iid);
        if (!s) throw std::runtime_error("saved symbol " + std::to_string(did) + " has no class");
        return s;
    });
}

void GameSlot::SymbolListField(JsonStreamReader& r, const char* name, BoardList& list) {
    // The board takes the whole list at once.
    SymbolList inPlay;
    SymbolListField(r, name, inPlay);
    list = std::move(inPlay);
}

}  // namespace com::ostrune::fennicrest
