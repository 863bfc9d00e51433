#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/BoardList.h"
#include "core/BoardView.h"
#include "core/SavedSymbolList.h"
#include "core/Symbol.h"
#include "core/SymbolRefs.h"
#include "core/Wish.h"
#include "save/IJsonSerializer.h"

namespace com::ostrune::fennicrest {

// Makes a symbol a neighbour of every cell.
class INeighborFinder {
  public:
    virtual ~INeighborFinder() = default;
    virtual bool IsNeighbor(Symbol& s, int x0, int y0) = 0;
    // False when it makes no symbol a neighbour right now, whatever it is asked about: the
    // board then leaves it out of its queries.
    virtual bool Widening() { return true; }
};

// Vetoes the consumption of a symbol.
class IConsumeDefender {
  public:
    virtual ~IConsumeDefender() = default;
    virtual bool IsForbidden(Symbol& s) = 0;
};

// The board: the cells, everything in play, and what has left it during the run.
class GameSlot : public IJsonSerializer {
  public:
    static constexpr int EmptyID = 1;
    static constexpr int LockID = 2;
    static inline int Width = 5;
    static inline int Height = 4;

    static GameSlot& Instance();
    static GameSlot* InstancePtr() { return _instance; }
    static void SetInstance(GameSlot* slot) { _instance = slot; }

    BoardList Symbols;
    SymbolList Consumed;
    SymbolList Removed;

    // Registrations are held weakly: a symbol dropped from every list stops answering.
    void AddFinder(const std::shared_ptr<INeighborFinder>& f) { _finders.push_back(f); }
    // True while no finder widens who is whose neighbour: then being neighbours is mutual.
    bool NeighborsAreMutual() const;
    void AddConsumeDefender(const std::shared_ptr<IConsumeDefender>& d) { _defender.push_back(d); }

    void Init();
    // Empties every list: a board with nothing on it.
    void Clear();
    void Spin();

    void OnTaskBegin();
    void OnTurnBegin();
    void OnSpin();
    void OnSpinWish();
    void OnSpinEnd();
    void OnReroll();
    void OnConsume(Symbol& s);
    void OnRemove(Symbol& s);
    void OnSpawn(Symbol& s);
    void OnUse(int id);
    void OnToggle(int id, bool isOne);

    SymbolPtr GetSymbol(int instID) const;
    SymbolPtr GetFirstInstance(int pid) const;
    SymbolList GetMarksInSlot() const;
    // The same marks without owning copies, for the rules' own queries during a spin.
    SymbolRefs MarksInSlot() const;
    // True while s is listed and active.
    bool InPlay(const Symbol& s) const;
    SymbolRefs GetNearSlots(int x, int y) const;
    // The neighbours of the cell whose id `deck` lists, in board order; all of them when the
    // deck is null.
    SymbolRefs GetNearSlotsIn(int x, int y, const std::vector<int>* deck) const;
    // The marks in play of the ids in deck (all of them when null), or of one prototype.
    SymbolRefs MarksInSlotIn(const std::vector<int>* deck) const;
    SymbolRefs MarksInSlotOf(int pid) const;
    // The ordinary marks in play (ids above 1000) counted by id, in order of first appearance.
    const std::vector<std::pair<int, int>>& OrdinaryMarkCounts() const;
    // The most ordinary marks of one kind linked through neighbours, when the board can tell
    // from its cells (being neighbours is mutual, every mark has a cell of its own).
    std::optional<size_t> LargestKindGroup() const;
    SymbolList SymbolsSnapshot() const { return Symbols.Items(); }
    const SymbolList& Replaced() const { return _replaced; }
    int SlotSize() const { return _slotSize; }

    SymbolPtr AddSymbol(int dataId, int instid, bool relpaceEmpty);
    SymbolPtr CloneMark(const Symbol& origin);
    void Remove(int id, bool isConsume, const SymbolPtr& replacement);
    void ReplaceInSlot(Symbol& newSymbol, const Symbol& oldSymbol);

    void ExecuteWish();

    void OnSave(JsonStreamWriter& w) override;
    void OnLoad(JsonStreamReader& r) override;

  private:
    using WishOp = void (GameSlot::*)(Wish&);
    bool ExecutList(std::vector<Wish*>& ws, WishType tp, WishOp op);
    void RemoveSymbol(Wish& w);
    void ConsumSymbol(Wish& w);
    void ReplaceSymbol(Wish& w);
    void SpawnSymbol(Wish& w);
    // The saved fields in their stored order, walked by OnSave and OnLoad alike.
    template <class Io>
    void Fields(Io& io);
    // One list of symbols, each element {"iid":..,"did":..,"map":{..}}; `kept` holds the text
    // of a list that only grows (see SavedSymbolList). Read back into fresh symbols.
    void SymbolListField(JsonStreamWriter& w, const char* name, const SymbolList& list,
                         SavedSymbolList* kept = nullptr);
    void SymbolListField(JsonStreamReader& r, const char* name, SymbolList& list,
                         SavedSymbolList* kept = nullptr);
    void SymbolListField(JsonStreamReader& r, const char* name, BoardList& list);
    // The player may reach a symbol that left the board (the package panel): its kept text
    // would no longer be its state.
    void ForgetSavedLists() {
        _savedConsumed.Forget();
        _savedRemoved.Forget();
    }
    template <class Fn>
    void Broadcast(Symbol::Hook hook, Fn fn, bool skipMarks = false);
    // Lets go of a symbol that left every list; an empty mark goes back to the deck for reuse.
    void Drop(SymbolPtr& s);

    // True while the view is that of the board as it stands.
    bool BoardKept() const { return _board.epoch == BoardEpoch; }
    const BoardView& Board() const;

    static inline GameSlot* _instance = nullptr;
    mutable BoardView _board;
    SymbolList _replaced;
    int _slotSize = 20;
    std::vector<std::weak_ptr<INeighborFinder>> _finders;
    std::vector<std::weak_ptr<IConsumeDefender>> _defender;
    SavedSymbolList _savedConsumed;
    SavedSymbolList _savedRemoved;
    // Scratch kept from spin to spin, so that a spin allocates nothing once warm.
    // Broadcasts nest (a handler may spawn), so each walks its own tail of _walk.
    std::vector<Symbol*> _walk;
    std::vector<Wish*> _work;
    std::vector<Symbol*> _placement;
    std::vector<Symbol*> _shuffled;
};

}  // namespace com::ostrune::fennicrest
