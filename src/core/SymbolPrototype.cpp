/*
 * Streams a prototype's fields through one shared list for both saving and loading, and keeps the
 * rendered element until one of the values in its key differs.
 */
#include "core/SymbolPrototype.h"

#include "core/GameDeck.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"
#include "save/JsonTextWriter.h"

namespace com::ostrune::fennicrest {

template <class Io>
void SymbolPrototype::Fields(Io& io) {
    io.Property("id", id);
    io.Property("type", type);
    io.Property("rare", rarity);
    io.Property("count", count);
    io.Property("product", product);
    GameDeck::Instance().ConfigField(io, *this);
}

void SymbolPrototype::OnSave(JsonStreamWriter& w) {
    Fields(w);
}

void SymbolPrototype::OnLoad(JsonStreamReader& r) {
    Fields(r);
}

SymbolPrototype::SaveKey SymbolPrototype::CurrentKey() const {
    return {id, static_cast<int>(type), rarity, count, product, C.get()};
}

const std::string& SymbolPrototype::SavedElement() {
    SaveKey key = CurrentKey();
    // An unset key equals no key, so the first call renders. The config counts by address: a
    // change inside the same record would not be noticed here.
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
