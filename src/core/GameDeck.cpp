/*
 * Holds a run's symbol prototypes and turns data ids into symbol instances. Init copies the symbol
 * table into prototypes, indexes them, then registers the behaviour classes, which also fills in
 * the prototypes' configs. PopSymbol and CreateSymbol go from id to prototype to class entry,
 * whose factory builds the object. A load replaces the prototypes but keeps the class registry, so
 * Init has to run first.
 */
#include "core/GameDeck.h"

#include <spdlog/spdlog.h>
#include <cassert>
#include <stdexcept>

#include "core/Tables.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"
#include "save/JsonTextWriter.h"

namespace com::ostrune::fennicrest {

GameDeck& GameDeck::Instance() {
    assert(_instance && "GameDeck used outside a game session");
    return *_instance;
}

// Prototypes must exist before the classes are registered, because registering a class parses the
// configs of the prototypes that name it. Symbols kept for reuse survive the restart.
void GameDeck::Init() {
    _instIdAlloc = 1;
    Prototypes.clear();
    for (const auto& row : Table<SymbolTable>().Table) Prototypes.push_back(CreatePrototype(row));
    IndexPrototypes();
    RegistClass();
}

// Count and product are copied so that a run can change them without touching the table. D points
// at the row itself, which must outlive the prototype; C stays empty until a config is built.
SymbolPrototypePtr GameDeck::CreatePrototype(const SymbolTable::Data& d) {
    auto p = std::make_shared<SymbolPrototype>();
    p->D = &d;
    p->id = d.id;
    p->type = static_cast<SymbolType>(d.type);
    p->rarity = d.rarity;
    p->count = d.count;
    p->product = d.product;
    return p;
}

void GameDeck::RegistClass() {
    _classOrder.clear();
    _classes.clear();
    // Cached positions refer to the list just cleared, so each is set back to not looked up.
    for (auto& [id, entry] : _byId) entry.classIndex = -1;
    RegisterSymbolClasses(*this);
}

void GameDeck::AddEntry(ClassEntry entry) {
    if (_classes.count(entry.name)) throw std::logic_error("class registered twice: " + entry.name);
    // The size before the push is the position the new entry will get. A duplicate name throws
    // before either container changes.
    _classes[entry.name] = _classOrder.size();
    _classOrder.push_back(std::move(entry));
    BuildConfigs(_classOrder.back());
}

// Gives each matching prototype a config object of its own. A class without a record type leaves C
// as it is.
void GameDeck::BuildConfigs(const ClassEntry& entry) {
    if (!entry.makeConfig) return;
    for (auto& p : Prototypes) {
        if (p->D->clss != entry.name) continue;
        auto c = entry.makeConfig();
        c->FromJson(p->D->config, p->id);
        p->C = std::move(c);
    }
}

std::vector<std::string> GameDeck::ClassKeys() const {
    std::vector<std::string> keys;
    for (const auto& e : _classOrder) keys.push_back(e.name);
    return keys;
}

// The pointer leads into a vector, so registering another class can invalidate it.
const GameDeck::ClassEntry* GameDeck::FindClass(const std::string& key) const {
    auto it = _classes.find(key);
    return it == _classes.end() ? nullptr : &_classOrder[it->second];
}

void GameDeck::IndexPrototypes() {
    _byId.clear();
    // emplace ignores an id that is already present, so the first prototype of an id wins.
    for (const auto& p : Prototypes) _byId.emplace(p->id, Indexed{p});
    for (auto& list : _byType) list.clear();
    for (const auto& p : Prototypes) {
        // Type 1 goes to slot 0. Type 0 wraps round to the largest size_t and, like type 4, fails
        // the bound test, so it is left out of the lists.
        const auto tp = static_cast<size_t>(p->type) - 1;
        if (tp < std::size(_byType)) _byType[tp].push_back(p);
    }
}

// Refers to the deck's own list, which Init and a load refill; do not hold it across either.
const std::vector<SymbolPrototypePtr>& GameDeck::PrototypesOf(SymbolType tp) const {
    const auto i = static_cast<size_t>(tp) - 1;
    return i < std::size(_byType) ? _byType[i] : Prototypes;
}

SymbolPrototypePtr GameDeck::GetPrototype(int id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second.prototype;
}

// A failed lookup is remembered as well, so a class added later is not noticed for that prototype
// until the cache is reset.
const GameDeck::ClassEntry* GameDeck::ClassOf(Indexed& entry) {
    if (entry.classIndex == -1) {
        auto it = _classes.find(entry.prototype->D->clss);
        entry.classIndex = it == _classes.end() ? -2 : static_cast<int>(it->second);
    }
    return entry.classIndex < 0 ? nullptr : &_classOrder[entry.classIndex];
}

void GameDeck::Recycle(SymbolPtr s) {
    constexpr size_t kMaxKept = 64;
    // The caller must move its pointer in: a copy left outside makes the use count 2 and the
    // symbol is not kept. Beyond 64 kept symbols, further ones are simply released.
    if (!s || s.use_count() != 1 || !s->Reusable() || _reusable.size() >= kMaxKept) return;
    // Reset now: a kept symbol holds no prototype, so it outlives a new run's deck.
    s->ResetForReuse();
    _reusable.push_back(std::move(s));
}

// Unlike PopSymbol, this uses instId exactly as given, even 0, and neither touches the supply nor
// reuses a kept symbol.
SymbolPtr GameDeck::CreateSymbol(int dataId, int instId) {
    auto found = _byId.find(dataId);
    if (found == _byId.end()) return nullptr;
    const ClassEntry* entry = ClassOf(found->second);
    if (!entry) return nullptr;
    SymbolPtr s = entry->create();
    s->Init(instId, found->second.prototype);
    return s;
}

// Counting takes one from the supply: 3 becomes 2, 0 is refused, and a negative, unlimited count
// just sinks further. The count drops last, so a failed call uses up nothing.
SymbolPtr GameDeck::PopSymbol(int dataId, bool counting, int instId) {
    auto found = _byId.find(dataId);
    if (found == _byId.end()) {
        spdlog::error("PopSymbol:Unknown symbol {}", dataId);
        return nullptr;
    }
    const SymbolPrototypePtr& p = found->second.prototype;
    if (counting && p->count == 0) {
        spdlog::warn("PopSymbol:Not enough symbol {}", p->id);
        return nullptr;
    }
    const ClassEntry* entry = ClassOf(found->second);
    if (!entry) {
        spdlog::error("PoySymbol:Class not found: Symbol {}", p->id);
        return nullptr;
    }
    SymbolPtr s;
    // Only empty marks come back in practice, so the last kept one is the one to check.
    if (!_reusable.empty() && entry->type) {
        const Symbol& kept = *_reusable.back();
        // Compares the object's actual class, not its data id; Init below gives it the new id and
        // prototype.
        if (typeid(kept) == *entry->type) {
            s = std::move(_reusable.back());
            _reusable.pop_back();
        }
    }
    if (!s) s = entry->create();
    // The counter is raised before use, so the first id of a run is 2. An id passed in does not
    // advance it.
    int id = instId == 0 ? ++_instIdAlloc : instId;
    s->Init(id, p);
    if (counting) p->count -= 1;
    return s;
}

// Returns one unit of supply only; no instance changes hands, and an unknown id is ignored.
void GameDeck::PushSymbol(int dataId) {
    auto found = _byId.find(dataId);
    if (found != _byId.end()) found->second.prototype->count += 1;
}

void GameDeck::ConfigField(JsonStreamWriter& js, SymbolPrototype& p) {
    js.Js().WritePropertyName("config");
    if (p.C)
        p.C->WriteTo(js.Js());
    else
        js.Js().WriteNull();
}

// The new record is parsed in full before it replaces C, so a parse error leaves the old one in
// place. The property is read even for a class without a record type.
void GameDeck::ConfigField(JsonStreamReader& js, SymbolPrototype& p) {
    nlohmann::ordered_json tree = js.ObjectProperty("config");
    const ClassEntry* entry = FindClass(p.D->clss);
    if (!entry) throw std::runtime_error("saved symbol " + std::to_string(p.id) + " has no class");
    if (!entry->makeConfig) {
        p.C.reset();
        return;
    }
    auto c = entry->makeConfig();
    c->FromJson(tree, p.id);
    p.C = std::move(c);
}

template <class Io>
void GameDeck::Fields(Io& io) {
    io.Property("alloc", _instIdAlloc);
    PrototypeList(io);
}

void GameDeck::OnSave(JsonStreamWriter& w) {
    Fields(w);
}

void GameDeck::OnLoad(JsonStreamReader& r) {
    Fields(r);
}

void GameDeck::PrototypeList(JsonStreamWriter& w) {
    // The same text as an element array with an "id" header, from each prototype's cache.
    w.Js().WritePropertyName("prototype");
    w.Js().WriteStartArray();
    for (const auto& p : Prototypes) w.Js().WriteRawValue(p->SavedElement());
    w.Js().WriteEndArray();
}

// Only the stored symbols come back, so a table row absent from the save is absent from the run.
// Each element's id must be read first, because it selects the row its prototype starts from.
void GameDeck::PrototypeList(JsonStreamReader& r) {
    Prototypes.clear();
    _byId.clear();
    r.Array("prototype", Prototypes, [&r, this]() -> SymbolPrototypePtr {
        int id = 0;
        r.Property("id", id);
        const SymbolTable::Data* row = Table<SymbolTable>().Find(id);
        if (!row)
            throw std::runtime_error("saved symbol " + std::to_string(id) + " is not in the table");
        return CreatePrototype(*row);
    });
    // Lookups by id find nothing until this rebuilds the index from the finished list.
    IndexPrototypes();
}

}  // namespace com::ostrune::fennicrest
