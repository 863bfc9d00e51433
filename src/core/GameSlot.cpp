/*
 * Runs the board: which symbols are in play, which cell each active mark occupies, and where
 * symbols go when they leave. AddSymbol draws from the deck into Symbols; Remove moves a symbol on
 * to Consumed, Removed or _replaced and returns its supply. Spin deals the marks out to the cells
 * again, the On... calls pass game events to the symbols that answer them, and ExecuteWish carries
 * out queued changes through the same AddSymbol and Remove. The deck must be set up before Init,
 * which may already draw from it.
 */
#include "core/GameSlot.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cassert>

#include "core/Extensions.h"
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
    for (SymbolList* list : {&Symbols, &_replaced}) {
        for (auto& s : *list) Drop(s);
        list->clear();
    }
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
    // Replaced symbols were kept alive until now because raw pointers to them could still be in
    // use during the last spin.
    for (auto& s : _replaced) Drop(s);
    _replaced.clear();
    std::erase_if(Symbols, [this](SymbolPtr& s) {
        if (s->DataID != EmptyID) return false;
        Drop(s);
        return true;
    });
    // Plain pointers: every symbol placed stays in Symbols throughout.
    std::vector<Symbol*>& placement = _placement;
    std::vector<Symbol*>& marks = _shuffled;
    placement.clear();
    marks.clear();
    // Locks are placed before the draw, so they cannot lose their cell to another mark.
    for (auto& s : Symbols)
        if (s->DataID == LockID) placement.push_back(s.get());
    // The id limit also leaves out the lock, which would otherwise be placed twice.
    for (auto& s : Symbols)
        if (s->IsMark() && s->DataID > 1000) marks.push_back(s.get());
    Extensions::Shuffle(marks);
    // With 20 cells, 2 locks and 25 marks, the first 18 of the shuffled marks get a cell and the
    // other 7 stay in Symbols, inactive. With 10 marks, 8 cells are left for the loop below.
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
    // Shuffled again because the list is still grouped as locks, drawn marks and empty marks, and
    // its order decides the cells.
    Extensions::Shuffle(placement);
    for (size_t i = 0; i < placement.size(); ++i) {
        placement[i]->active = true;
        // Cells are numbered row by row: with a width of 5, index 7 becomes x 2, y 1.
        placement[i]->x = static_cast<int>(i) % Width;
        placement[i]->y = static_cast<int>(i) / Width;
    }
}

// Calls fn on the symbols that were in the list when the walk began; one added by a handler is not
// visited by this walk. Order is that of Symbols.
template <class Fn>
void GameSlot::Broadcast(Symbol::Hook hook, Fn fn, bool skipMarks) {
    // Nobody to tell: most boards answer no hook but the spin's own.
    uint32_t answered = 0;
    for (const auto& s : Symbols) answered |= s->Hooks();
    if ((answered & hook) == 0) return;
    // Raw pointers suffice: a symbol that leaves during the walk moves to another list and
    // stays alive at least until the next spin. A nested walk appends its own snapshot after
    // this one and removes it when done, so indexes stay valid while pointers may not.
    const size_t from = _walk.size();
    for (const auto& s : Symbols) _walk.push_back(s.get());
    const size_t to = _walk.size();
    // Cuts the snapshot off again even when a handler throws, so an outer walk finds its own part
    // unchanged.
    struct Unwind {
        std::vector<Symbol*>& walk;
        size_t from;
        ~Unwind() { walk.resize(from); }
    } unwind{_walk, from};
    for (size_t i = from; i < to; ++i) {
        Symbol* s = _walk[i];
        // Read at the moment of the visit, so a symbol switched off by an earlier handler is
        // passed over.
        if (!s->active) continue;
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

// Also finds symbols that have left the board. Symbols is searched first, so one in play wins over
// a departed one with the same id.
SymbolPtr GameSlot::GetSymbol(int instID) const {
    for (const SymbolList* list : {&Symbols, &Consumed, &Removed, &_replaced})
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
    SymbolRefs out;
    for (const auto& s : Symbols)
        if (s->active && s->IsMark()) out.push_back(s.get());
    return out;
}

SymbolRefs GameSlot::GetNearSlots(int x, int y) const {
    return GetNearSlotsIn(x, y, nullptr);
}

SymbolRefs GameSlot::GetNearSlotsIn(int x, int y, const std::vector<int>* deck) const {
    SymbolRefs out;
    const bool finders = !_finders.empty();
    for (const auto& held : Symbols) {
        Symbol* s = held.get();
        if (!s->active || !s->IsMark() || (s->x == x && s->y == y)) continue;
        bool near = false;
        if (finders) {
            for (const auto& weak : _finders) {
                auto f = weak.lock();
                // Finders are given the candidate and its own cell, not the cell asked about, so
                // one yes makes it a neighbour whatever x and y are.
                if (f && f->IsNeighbor(*s, s->x, s->y)) {
                    near = true;
                    break;
                }
            }
        }
        // Diagonals count and edges do not wrap: for cell (2, 1), (3, 2) is near, but (4, 1) is
        // two columns away and is not.
        if (!near) near = std::abs(s->x - x) <= 1 && std::abs(s->y - y) <= 1;
        if (!near) continue;
        // An empty list matches nothing, unlike a null one, which lets everything through.
        if (deck && std::find(deck->begin(), deck->end(), s->DataID) == deck->end()) continue;
        out.push_back(s);
    }
    return out;
}

SymbolPtr GameSlot::AddSymbol(int dataId, int instid, bool relpaceEmpty) {
    // A counted draw: null comes back for an unknown id, an exhausted supply or a missing class,
    // and the board is then unchanged.
    SymbolPtr s = GameDeck::Instance().PopSymbol(dataId, true, instid);
    if (!s) return nullptr;
    if (relpaceEmpty && s->IsMark() && s->DataID != EmptyID) {
        // The new mark takes over the cell of the first empty mark in the list. If there is none,
        // it joins Symbols without being given a cell.
        auto it = std::find_if(Symbols.begin(), Symbols.end(),
                               [](const SymbolPtr& o) { return o->DataID == EmptyID; });
        if (it != Symbols.end()) {
            SymbolPtr empty = *it;
            ReplaceInSlot(*s, *empty);
            Symbols.erase(it);
            // Kept until the next spin, because a broadcast in progress may still hold a raw
            // pointer to it.
            _replaced.push_back(empty);
        }
    }
    Symbols.push_back(s);
    if (!s->IsMark()) {
        s->active = true;
        s->HandleOnToggle(true);
    }
    // Told after the push, so the newcomer is part of the walk and can answer its own spawn.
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
    newSymbol.x = oldSymbol.x;
    newSymbol.y = oldSymbol.y;
    newSymbol.active = true;
}

void GameSlot::Remove(int id, bool isConsume, const SymbolPtr& replacement) {
    auto it = std::find_if(Symbols.begin(), Symbols.end(),
                           [id](const SymbolPtr& o) { return o->InstID == id; });
    if (it == Symbols.end()) return;
    // An own reference is needed: AddSymbol below may reallocate Symbols, after which the iterator
    // is no longer valid.
    SymbolPtr s = *it;
    // Defenders have a say only in consumption; plain removals and replacements go through
    // unasked.
    if (!replacement && isConsume) {
        bool forbidden = false;
        for (const auto& weak : _defender) {
            auto d = weak.lock();
            if (d && d->IsForbidden(*s)) forbidden = true;  // every defender is asked
        }
        if (forbidden) return;
    }
    // Keeps the cell occupied, by the replacement or by a new empty mark. An inactive symbol had
    // no cell to pass on.
    if (s->IsMark() && s->active) {
        SymbolPtr occupant = replacement ? replacement : AddSymbol(EmptyID, 0, true);
        if (occupant) ReplaceInSlot(*occupant, *s);
    }
    if (replacement) {
        // A replaced symbol leaves without a consume or remove broadcast.
        _replaced.push_back(s);
    } else if (isConsume) {
        // Listed before the broadcast, so the symbol stays owned while handlers run, even if one
        // of them takes it out of Symbols.
        Consumed.push_back(s);
        OnConsume(*s);
    } else {
        Removed.push_back(s);
        OnRemove(*s);
    }
    // Erased by value, since handlers may have changed the list in the meantime.
    std::erase(Symbols, s);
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

void GameSlot::SaveArray(const char* name, SymbolList& list, JsonStreamWriter& w) {
    // Each element as Symbol::SavedElement keeps it: only symbols that changed are rendered.
    JsonTextWriter& js = w.Js();
    js.WritePropertyName(name);
    js.WriteStartArray();
    for (const auto& s : list) {
        // Stops the save with the list's name in the message instead of dereferencing null.
        if (!s) throw JsonStreamError(std::string("null element in the list \"") + name + "\"");
        js.WriteRawValue(s->SavedElement());
    }
    js.WriteEndArray();
}

void GameSlot::LoadArray(const char* name, SymbolList& list, JsonStreamReader& r) {
    list.clear();
    r.Array(name, list, [&r]() -> SymbolPtr {
        int iid = 0, did = 0;
        r.Property("iid", iid);
        r.Property("did", did);
        // CreateSymbol leaves the supply alone and no spawn is announced: the symbol was drawn
        // before the save. The deck's prototypes must be loaded by now, or the id is not found.
        SymbolPtr s = GameDeck::Instance().CreateSymbol(did, iid);
        if (!s) throw std::runtime_error("saved symbol " + std::to_string(did) + " has no class");
        return s;
    });
}

void GameSlot::OnSave(JsonStreamWriter& w) {
    SaveArray("symbol", Symbols, w);
    // These two lists keep their rendered text between saves, which is why OnUse and OnToggle have
    // to discard it.
    _savedConsumed.Write(w.Js(), "consume", Consumed);
    _savedRemoved.Write(w.Js(), "removed", Removed);
    SaveArray("replace", _replaced, w);
}

void GameSlot::OnLoad(JsonStreamReader& r) {
    // Read in the order OnSave writes them.
    LoadArray("symbol", Symbols, r);
    LoadArray("consume", Consumed, r);
    LoadArray("removed", Removed, r);
    LoadArray("replace", _replaced, r);
}

}  // namespace com::ostrune::fennicrest
