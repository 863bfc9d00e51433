#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/Symbol.h"
#include "core/SymbolPrototype.h"
#include "save/IJsonSerializer.h"

namespace com::ostrune::fennicrest {

// The per-run prototypes, the class registry, the instance ids and the supply.
// Every symbol instance of the game is created here.
class GameDeck : public IJsonSerializer {
  public:
    struct ClassEntry {
        std::string name;
        std::function<SymbolPtr()> create;
        std::function<std::shared_ptr<SymbolConfig>()> makeConfig;  // empty: no record type
        const std::type_info* type = nullptr;                       // what create builds
    };

    static GameDeck& Instance();
    static GameDeck* InstancePtr() { return _instance; }
    static void SetInstance(GameDeck* deck) { _instance = deck; }

    std::vector<SymbolPrototypePtr> Prototypes;

    void Init();
    SymbolPrototypePtr CreatePrototype(const SymbolTable::Data& d);
    void RegistClass();

    template <class T>
    void AddClass(const std::string& name) {
        AddEntry({name, &Create<T>, {}, &typeid(T)});
    }
    template <class T, class TC>
    void AddClass(const std::string& name) {
        AddEntry({name, &Create<T>, [] { return std::make_shared<TC>(); }, &typeid(T)});
    }

    SymbolPrototypePtr GetPrototype(int id) const;
    // The prototypes of one type in list order (a type's never changes); all of them for a
    // type outside the three.
    const std::vector<SymbolPrototypePtr>& PrototypesOf(SymbolType tp) const;
    SymbolPtr CreateSymbol(int dataId, int instId);
    SymbolPtr PopSymbol(int dataId, bool counting, int instId);
    void PushSymbol(int dataId);
    // Takes back a symbol nothing else holds any more; a reusable one (the empty mark) is kept
    // for the next PopSymbol of its id, so that refilling the board allocates nothing.
    void Recycle(SymbolPtr s);
    int NewSymbolId() { return ++_instIdAlloc; }
    int LastInstanceId() const { return _instIdAlloc; }

    // Registered class keys in registration order.
    std::vector<std::string> ClassKeys() const;
    const ClassEntry* FindClass(const std::string& key) const;

    void OnSave(JsonStreamWriter& w) override;
    void OnLoad(JsonStreamReader& r) override;
    // A prototype's "config", through its class's config record.
    void ConfigField(JsonStreamWriter& js, SymbolPrototype& p);
    void ConfigField(JsonStreamReader& js, SymbolPrototype& p);

  private:
    // The saved fields in their stored order, walked by OnSave and OnLoad alike.
    template <class Io>
    void Fields(Io& io);
    // "prototype": each one's kept element; read back through an "id" header into fresh ones.
    void PrototypeList(JsonStreamWriter& w);
    void PrototypeList(JsonStreamReader& r);

    template <class T>
    static SymbolPtr Create() {
        auto s = std::make_shared<T>();
        s->SetClassHooks(Symbol::HooksOf<T>());
        return s;
    }
    void AddEntry(ClassEntry entry);
    // Maps each prototype's config tree onto the record of the class it names.
    void BuildConfigs(const ClassEntry& entry);

    // Prototypes by id (the first of each id) and by type, rebuilt whenever the list is.
    void IndexPrototypes();
    struct Indexed {
        SymbolPrototypePtr prototype;
        // The class its row names, looked up by name once; -1 until then, -2 for none.
        int classIndex = -1;
    };
    const ClassEntry* ClassOf(Indexed& entry);

    static inline GameDeck* _instance = nullptr;
    std::unordered_map<int, Indexed> _byId;
    std::vector<SymbolPrototypePtr> _byType[3];
    std::vector<SymbolPtr> _reusable;
    std::vector<ClassEntry> _classOrder;
    std::map<std::string, size_t> _classes;
    int _instIdAlloc = 1;
};

// Registers every behaviour class of the catalogue, in catalogue order.
void RegisterSymbolClasses(GameDeck& deck);

}  // namespace com::ostrune::fennicrest
