#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/BoardPlace.h"
#include "core/CellView.h"
#include "core/SymbolHooks.h"
#include "core/SymbolPrototype.h"
#include "core/SymbolRefs.h"
#include "core/SymbolType.h"
#include "core/Wish.h"
#include "save/IJsonSerializer.h"
#include "save/PersistedFields.h"

namespace com::ostrune::fennicrest {

class Symbol;
class SymbolComponent;
using SymbolPtr = std::shared_ptr<Symbol>;
using SymbolList = std::vector<SymbolPtr>;

// Base of every behaviour class: a mark on a cell, or an item or essence in play.
// Symbols act only by raising wishes; the board and the value calculator carry them out.
class Symbol : public IJsonSerializer, public std::enable_shared_from_this<Symbol> {
  public:
    // The hooks a symbol answers, as bits: a broadcast passes over the symbols (most of the
    // board) that answer nothing to it.
    enum Hook : uint32_t { AllHooks = ~0u, FENNICREST_BROADCAST_HOOKS(FENNICREST_HOOK_BIT) };
    // The hooks that class T (a symbol or a component) overrides, read from its type.
    template <class T>
    static constexpr uint32_t HooksOf();

    static constexpr Color Red{0.8235294f, 0.345098f, 0.4039216f, 1.f};
    static constexpr Color Green{0.f, 0.8470588f, 0.282353f, 1.f};
    static constexpr Color Blue{0.03921569f, 0.6313726f, 0.7803922f, 1.f};

    int InstID = 0;
    int DataID = 0;
    SymbolType Type = SymbolType::Mark;
    SymbolPrototypePtr P;
    BoardPlace<bool> active = false;
    BoardPlace<int> x = 0;
    BoardPlace<int> y = 0;
    bool isClone = false;
    // Where the board's view last listed this symbol (GameSlot's own bookkeeping, never saved):
    // lets it take a symbol out of the view without a search.
    struct ViewPlace {
        int32_t inPlay = -1;
        int32_t mark = -1;
    } viewPlace;

    Symbol();
    ~Symbol() override;

    void Init(int id, SymbolPrototypePtr p);

    // Saved state: "map", then the persisted fields (base fields first).
    void OnSave(JsonStreamWriter& w) override;
    void OnLoad(JsonStreamReader& r) override;
    // Lists the persisted fields; a class with saved counters calls the base first. Called
    // once per symbol: the list holds the addresses of its fields.
    virtual void PersistFields(PersistFieldList& fields);
    // The element of the board's saved lists, {"iid":..,"did":..,"map":{..}}, rendered again
    // only when a saved value changed.
    const std::string& SavedElement();

    virtual void OnInit(int id, SymbolPrototype& p) {}
    FENNICREST_BROADCAST_HOOKS(FENNICREST_HOOK_VIRTUAL)
    virtual void OnToggle(bool on) {}
    virtual void OnUse() {}
    virtual void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {}
    virtual int Product() const;
    // True for a class with no state beyond the base fields and no components: its instances
    // may be handed out again once nothing holds them (see ResetForReuse).
    virtual bool Reusable() const { return false; }
    // Back to the state of a newly built instance, before Init gives it an id.
    void ResetForReuse();

    // Components first, in the order added, then the symbol itself.
    FENNICREST_BROADCAST_HOOKS(FENNICREST_HOOK_HANDLER)
    void HandleOnToggle(bool on);
    void HandleOnUse();
    void HandleOnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL);

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    const T* cc() const {
        const SymbolConfig* c = P ? P->C.get() : nullptr;
        if (!c) return nullptr;
        // The record is nearly always exactly T: a type check is cheaper than a cast search.
        if (typeid(*c) == typeid(T)) return static_cast<const T*>(c);
        return dynamic_cast<const T*>(c);
    }

    // Wish-making.
    void MakeProductionWish(int coin, bool anim);
    void MakeCoinAddWish(int source, int target, int coin, bool anim);
    void MakeCoinMultWish(int target, double scale);
    bool MakeConsumWish(int target, bool anim, Wish* depend = nullptr);
    bool MakeSpawnWish(int target, int prototype, Wish* depend = nullptr);
    bool MakeSpawnWish(int target, const std::vector<int>& deck,
                       const std::optional<std::vector<double>>& weights, Wish* depend = nullptr);
    bool MakeSpawnWish(int target, SymbolType tp, const std::optional<std::vector<double>>& weights,
                       Wish* depend = nullptr);
    bool MakeReplaceWish(int target, int prototype, Wish* depend = nullptr);
    bool MakeReplaceWish(int target, const std::vector<int>& deck,
                         const std::optional<std::vector<double>>& weights, Wish* depend = nullptr);

    // Board queries.
    SymbolRefs GetNeighborsInDeck(int deckid) const;
    SymbolRefs GetSlotMarkInDeck(int deckid) const;
    SymbolRefs GetSlotMarkByPrototype(int pid) const;
    int GetMaxMarkCount() const;
    int GetNoSoloMarkCount() const;
    static bool Bingo(int percent);
    bool Removable() const { return DataID != 1; }
    bool IsMark() const { return Type == SymbolType::Mark; }

    const std::vector<std::unique_ptr<SymbolComponent>>& Components() const { return _components; }
    uint32_t Hooks() const { return _hooks; }
    bool Answers(Hook h) const { return (_hooks & h) != 0; }
    // Set by the deck when it builds an instance of a known class; until then every hook counts.
    void SetClassHooks(uint32_t hooks) {
        _hooks = hooks;
        if (active) ++BoardEpoch;  // the board keeps the hooks of what is in play
    }

  private:
    int RowAnim() const;
    // Draws a prototype from a deck list (or from a whole type) through the dealer; 0 if none.
    int DrawPrototype(const std::vector<int>* deck, SymbolType tp,
                      const std::optional<std::vector<double>>& weights) const;
    bool AddBoardWish(WishType tp, int target, int prototype, bool anim, Wish* depend);

    std::vector<std::unique_ptr<SymbolComponent>> _components;
    // The saved fields in their stored order, walked by OnSave, OnLoad and SavedElement.
    template <class Io>
    void Fields(Io& io);
    PersistFieldList& SavedFields();
    KeptFieldText _saved;
    uint32_t _hooks = AllHooks;
};

}  // namespace com::ostrune::fennicrest

#include "core/SymbolComponent.h"

namespace com::ostrune::fennicrest {

template <class T>
constexpr uint32_t Symbol::HooksOf() {
    // A hook T does not declare (nor any class between it and its base) names the base's own
    // member, whose type says so.
    using Base = std::conditional_t<std::is_base_of_v<Symbol, T>, Symbol, SymbolComponent>;
    uint32_t h = 0;
    FENNICREST_BROADCAST_HOOKS(FENNICREST_HOOK_TEST)
    return h;
}

template <class T>
T* Symbol::AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    raw->Init(this);
    _components.push_back(std::move(c));
    _hooks |= HooksOf<T>();
    if (active) ++BoardEpoch;
    return raw;
}

template <class T>
T* Symbol::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

}  // namespace com::ostrune::fennicrest
