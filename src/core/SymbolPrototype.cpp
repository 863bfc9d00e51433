#include "core/SymbolPrototype.h"

#include "core/GameDeck.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"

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

}  // namespace com::ostrune::fennicrest
