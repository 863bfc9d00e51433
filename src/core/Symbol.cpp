/*
 * Carries what symbols have in common: setup and reuse, saved text, hook dispatch, and the wishes
 * through which a symbol asks for coins or board changes. Wishes are not carried out here; they
 * are entered in the shared WishList under type, source and target, so a repeated request meets
 * the earlier entry. Init must run before the prototype is used, and ResetForReuse takes a symbol
 * back to the state before it. Saving goes through a kept text that is rendered again only when
 * stale.
 */
#include "core/Symbol.h"

#include "core/Dealer.h"
#include "core/GameSlot.h"
#include "core/WishList.h"
#include "data/DeckTable.h"
#include "engine/Random.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest {

Symbol::Symbol() = default;
Symbol::~Symbol() = default;

// The id is read before the pointer is moved into P, and OnInit comes last so that an override
// sees a fully set up symbol. An inactive symbol leaves the epoch alone.
void Symbol::Init(int id, SymbolPrototypePtr p) {
    InstID = id;
    DataID = p->id;
    P = std::move(p);
    Type = P->type;
    if (active) ++BoardEpoch;  // the board keeps the type and hooks of what is in play
    OnInit(id, *P);
}

// Raw() reaches the stored value without the counting that normal writes go through, which is why
// OnLoad raises the epoch itself.
void Symbol::PersistFields(PersistFieldList& fields) {
    fields.Bool("active", active.Raw());
    fields.Int("x", x.Raw());
    fields.Int("y", y.Raw());
    fields.Bool("isClone", isClone);
}

PersistFieldList& Symbol::SavedFields() {
    return _saved.Fields([this](PersistFieldList& fields) { PersistFields(fields); });
}

// Saving and loading share this one function, so both go through the same field list under the
// same name.
template <class Io>
void Symbol::Fields(Io& io) {
    FieldMap(io, "map", SavedFields());
}

void Symbol::OnSave(JsonStreamWriter& w) {
    Fields(w);
}

void Symbol::OnLoad(JsonStreamReader& r) {
    ++BoardEpoch;  // the fields below are read past their counting
    Fields(r);
}

// Returns a reference to the kept text, which a later stale call rewrites; a caller that needs it
// longer has to copy it.
const std::string& Symbol::SavedElement() {
    SavedFields();  // listed before the first snapshot
    // Puts the instance id in the upper 32 bits and the data id in the lower: 5 and 101 give 5 *
    // 2^32 + 101 = 21474836581. The casts to unsigned keep a negative data id from spreading its
    // sign over the upper half.
    const uint64_t key =
        static_cast<uint64_t>(static_cast<uint32_t>(InstID)) << 32 | static_cast<uint32_t>(DataID);
    if (_saved.Stale(key)) {
        std::string& text = _saved.Text();
        text.clear();
        JsonTextWriter js(text);
        JsonStreamWriter w(js);
        w.BeginObject();
        w.Property("iid", InstID);  // the header the loading factory reads
        w.Property("did", DataID);
        Fields(w);
        w.EndObject();
        // Recorded only once the text is complete, under the ids it was rendered with.
        _saved.Keep(key);
    }
    return _saved.Text();
}

void Symbol::ResetForReuse() {
    InstID = 0;
    DataID = 0;
    Type = SymbolType::Mark;
    P.reset();
    // No list holds it any more, so the board has nothing to follow.
    active.Raw() = false;
    x.Raw() = 0;
    y.Raw() = 0;
    isClone = false;
}

// Needs a prototype, so it must not be called between ResetForReuse and the next Init.
int Symbol::Product() const {
    return P->product;
}

// Components answer before the symbol's own hook. The macro expands to two statements, so it needs
// a braced body around it.
#define FENNICREST_HANDLE(Hook, ...)                        \
    for (const auto& c : _components) c->Hook(__VA_ARGS__); \
    Hook(__VA_ARGS__);

// Writes one Handle method per broadcast hook, in the same order of components first. The params
// and args of the list bring their own parentheses, hence none here.
#define FENNICREST_HOOK_HANDLER_BODY(Name, bit, params, args) \
    void Symbol::Handle##Name params {                        \
        for (const auto& c : _components) c->On##Name args;   \
        On##Name args;                                        \
    }
FENNICREST_BROADCAST_HOOKS(FENNICREST_HOOK_HANDLER_BODY)
#undef FENNICREST_HOOK_HANDLER_BODY
void Symbol::HandleOnToggle(bool on) {
    FENNICREST_HANDLE(OnToggle, on)
}
void Symbol::HandleOnUse() {
    FENNICREST_HANDLE(OnUse)
}

// The labels are emptied before the hooks run, so text from an earlier bind does not stay where no
// hook writes. The image is passed on as it is.
void Symbol::HandleOnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbTL.text.clear();
    lbTR.text.clear();
    lbBL.text.clear();
    FENNICREST_HANDLE(OnBind, img, lbTL, lbTR, lbBL)
}

#undef FENNICREST_HANDLE

int Symbol::RowAnim() const {
    return P && P->D ? P->D->anim : 0;
}

// The symbol is both source and target, so repeated calls meet in one wish.
void Symbol::MakeProductionWish(int coin, bool anim) {
    MakeCoinAddWish(InstID, InstID, coin, anim);
}

void Symbol::MakeCoinAddWish(int source, int target, int coin, bool anim) {
    auto& list = WishList::Instance();
    auto [w, isNew] = list.FindOrEmplace(WishType::CoinAdd, source, target);
    // Repeated requests do not add up, the largest stands: 3 then 5 gives 5, and 5 then 3 stays 5.
    // The animation remains that of the first request, and the list is marked dirty only when the
    // amount changes.
    if (!isNew) {
        if (coin > w->coinAdd) {
            w->coinAdd = coin;
            list.IsDirty = true;
        }
        return;
    }
    w->coinAdd = coin;
    w->anim = anim ? RowAnim() : 0;
}

void Symbol::MakeCoinMultWish(int target, double scale) {
    auto& list = WishList::Instance();
    auto [w, isNew] = list.FindOrEmplace(WishType::CoinMult, InstID, target);
    // As with added coins the largest scale wins, so 2 then 3 gives 3 and not 6. A stored NaN
    // compares false with everything, so the next scale replaces it.
    if (!isNew) {
        if (!(scale <= w->coinMult)) {  // a NaN scale replaces too
            w->coinMult = scale;
            list.IsDirty = true;
        }
        return;
    }
    w->coinMult = scale;
    w->anim = RowAnim();
}

// The first request wins: a second one with the same type, source and target returns false and its
// prototype, animation and dependency are dropped.
bool Symbol::AddBoardWish(WishType tp, int target, int prototype, bool anim, Wish* depend) {
    auto [w, isNew] = WishList::Instance().FindOrEmplace(tp, InstID, target);
    if (!isNew) return false;
    w->spawnPrototype = prototype;
    w->anim = anim ? RowAnim() : 0;
    w->depend = depend;
    return true;
}

bool Symbol::MakeConsumWish(int target, bool anim, Wish* depend) {
    return AddBoardWish(WishType::Consume, target, 0, anim, depend);
}

bool Symbol::MakeSpawnWish(int target, int prototype, Wish* depend) {
    return AddBoardWish(WishType::Spawn, target, prototype, true, depend);
}

bool Symbol::MakeReplaceWish(int target, int prototype, Wish* depend) {
    return AddBoardWish(WishType::Replace, target, prototype, true, depend);
}

// Returns 0 when nothing could be drawn, which the callers turn into false without making a wish.
int Symbol::DrawPrototype(const std::vector<int>* deck, SymbolType tp,
                          const std::optional<std::vector<double>>& weights) const {
    // A deck of one needs no draw; the type and the weights play no part then.
    if (deck && deck->size() == 1) return (*deck)[0];
    DealRequest q;
    if (deck) q.includes = *deck;
    q.symbolType = tp;
    q.optionCount = 1;
    // The outer list holds one entry because one option is asked for.
    if (weights)
        q.optionWeights = std::vector<std::vector<WeightScale>>{WeightScale::Parse(*weights)};
    Dealer::Instance().BuildOptions(q);
    if (!q.options || q.options->empty()) return 0;
    return q.options->front();
}

// The prototype is drawn before the wish list is asked, so a draw is made even when the same wish
// already exists and the result is dropped.
bool Symbol::MakeSpawnWish(int target, const std::vector<int>& deck,
                           const std::optional<std::vector<double>>& weights, Wish* depend) {
    int proto = DrawPrototype(&deck, SymbolType::Mark, weights);
    return proto != 0 && MakeSpawnWish(target, proto, depend);
}

bool Symbol::MakeSpawnWish(int target, SymbolType tp,
                           const std::optional<std::vector<double>>& weights, Wish* depend) {
    int proto = DrawPrototype(nullptr, tp, weights);
    return proto != 0 && MakeSpawnWish(target, proto, depend);
}

bool Symbol::MakeReplaceWish(int target, const std::vector<int>& deck,
                             const std::optional<std::vector<double>>& weights, Wish* depend) {
    int proto = DrawPrototype(&deck, SymbolType::Mark, weights);
    return proto != 0 && MakeReplaceWish(target, proto, depend);
}

// Deck id 0 means no deck: a null filter is passed and the table is not asked.
SymbolRefs Symbol::GetNeighborsInDeck(int deckid) const {
    const std::vector<int>* deck = deckid == 0 ? nullptr : &DeckTable::Get(deckid);
    return GameSlot::Instance().GetNearSlotsIn(x, y, deck);
}

SymbolRefs Symbol::GetSlotMarkInDeck(int deckid) const {
    return GameSlot::Instance().MarksInSlotIn(&DeckTable::Get(deckid));
}

SymbolRefs Symbol::GetSlotMarkByPrototype(int pid) const {
    return GameSlot::Instance().MarksInSlotOf(pid);
}

// Counts of 3, 1 and 2 give 3; without ordinary marks the result is 0.
int Symbol::GetMaxMarkCount() const {
    int best = 0;
    for (const auto& [id, n] : GameSlot::Instance().OrdinaryMarkCounts()) best = std::max(best, n);
    return best;
}

// Counts kinds and not marks: 3, 1 and 2 give 2, since two kinds appear more than once.
int Symbol::GetNoSoloMarkCount() const {
    int total = 0;
    for (const auto& [id, n] : GameSlot::Instance().OrdinaryMarkCounts())
        if (n > 1) ++total;
    return total;
}

// Each call takes a number from the shared generator that the look-ahead seeds and restores, so
// adding or dropping a call shifts the draws after it.
bool Symbol::Bingo(int percent) {
    return EngineRandom::Instance().Range(0, 100) < percent;
}

}  // namespace com::ostrune::fennicrest
