#pragma once
#include <memory>

#include "core/SymbolConfig.h"
#include "core/SymbolType.h"
#include "data/SymbolTable.h"
#include "save/IJsonSerializer.h"

namespace com::ostrune::fennicrest {

// The per-run template of one symbol id: the table row plus what a run may change of it.
class SymbolPrototype : public IJsonSerializer {
  public:
    const SymbolTable::Data* D = nullptr;
    int id = 0;
    SymbolType type = SymbolType::Mark;
    int rarity = 1;
    int count = 0;
    int product = 0;
    std::shared_ptr<SymbolConfig> C;

    // "id", "type", "rare", "count", "product", then the deck's "config".
    void OnSave(JsonStreamWriter& w) override;
    void OnLoad(JsonStreamReader& r) override;
};

using SymbolPrototypePtr = std::shared_ptr<SymbolPrototype>;

}  // namespace com::ostrune::fennicrest
