#pragma once
#include <array>
#include <cstdint>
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

    // The values the saved element is rendered from, gathered by the same walk.
    struct SaveKey {
        std::array<int64_t, 8> values{};
        size_t count = 0;
        const SymbolConfig* config = nullptr;
        bool operator==(const SaveKey&) const = default;

        template <class T>
        void Property(const char*, const T& v) {
            values.at(count++) = static_cast<int64_t>(v);
        }
    };
    void ConfigField(JsonStreamWriter& w);
    void ConfigField(JsonStreamReader& r);
    void ConfigField(SaveKey& key) const { key.config = C.get(); }
    SaveKey CurrentKey();
    std::optional<SaveKey> _savedKey;
    std::string _savedElement;
};

using SymbolPrototypePtr = std::shared_ptr<SymbolPrototype>;

}  // namespace com::ostrune::fennicrest
