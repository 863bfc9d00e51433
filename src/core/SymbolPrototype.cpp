/*
 * Saves and loads a prototype's own fields, leaving its config to GameDeck, and caches the
 * rendered JSON element. SavedElement compares a key of the current values with the key of the
 * last rendering and calls OnSave only when they differ.
 */
#include "core/SymbolPrototype.h"

#include "core/GameDeck.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"
#include "save/JsonTextWriter.h"

namespace com::ostrune::fennicrest {

void SymbolPrototype::OnSave(JsonStreamWriter& w) {
    w.Property("id", id);
    w.Property("type", static_cast<int>(type));
    w.Property("rare", rarity);
    w.Property("count", count);
    w.Property("product", product);
    GameDeck::Instance().SaveConfig(w, *this);
}

void SymbolPrototype::OnLoad(JsonStreamReader& r) {
    r.Property("id", id);
    int tp = 0;
    r.Property("type", tp);
    type = static_cast<SymbolType>(tp);
    r.Property("rare", rarity);
    r.Property("count", count);
    r.Property("product", product);
    GameDeck::Instance().LoadConfig(r, *this);
}

SymbolPrototype::SaveKey SymbolPrototype::CurrentKey() const {
    // The config enters by address, so pointing C at another record forces a new rendering, while
    // an edit inside the same record does not.
    return {id, static_cast<int>(type), rarity, count, product, C.get()};
}

const std::string& SymbolPrototype::SavedElement() {
    SaveKey key = CurrentKey();
    if (_savedKey != key) {
        _savedElement.clear();
        JsonTextWriter js(_savedElement);
        JsonStreamWriter w(js);
        w.BeginObject();
        w.Property("id", id);  // the header the loading factory reads
        OnSave(w);
        w.EndObject();
        _savedKey = key;
    }
    return _savedElement;
}

}  // namespace com::ostrune::fennicrest
