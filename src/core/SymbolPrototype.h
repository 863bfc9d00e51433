#pragma once
#include <memory>
#include <optional>
#include <string>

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

    // The deck's saved element for this prototype, rendered again only when a saved value
    // changed (the record itself never changes during a run).
    const std::string& SavedElement();

  private:
    // The saved fields in their stored order, walked by OnSave and OnLoad alike.
    template <class Io>
    void Fields(Io& io);

    // The values Fields writes, kept plain for speed: a new saved field joins it too.
    struct SaveKey {
        int id, type, rarity, count, product;
        const SymbolConfig* config;
        bool operator==(const SaveKey&) const = default;
    };
    SaveKey CurrentKey() const;
    std::optional<SaveKey> _savedKey;
    std::string _savedElement;
};

using SymbolPrototypePtr = std::shared_ptr<SymbolPrototype>;

}  // namespace com::ostrune::fennicrest
