#pragma once
#include <string>
#include <vector>

#include "data/DataTable.h"

namespace com::ostrune::fennicrest {

// File "symbol": one row per symbol id. Read as a JSON tree because `config`
// takes the shape of each row's behaviour class.
class SymbolTable : public DataTable {
  public:
    struct Data {
        int id = 0;  // 1 empty mark, 2 lock mark, else above 1000
        std::string name;
        int type = 0;  // SymbolType: 1 mark, 2 item, 3 essence
        int rarity = 0;
        int video = 0;  // 1: picking it from an offer needs a rewarded video
        int level = 0;  // level whose unlocking makes it eligible for offers
        int count = 0;  // initial supply
        int product = 0;
        std::string clss;               // behaviour class key, e.g. "s1001"
        nlohmann::ordered_json config;  // behaviour configuration; may be null
        int anim = 0;                   // SlotAnimType of its wishes
        std::string audio;
        std::string desc;  // designer markup
        int usable = 0;
        int toggle = 0;
    };

    std::vector<Data> Table;

    // Replaces Table with the rows under "Table". Throws TableLoadError.
    void Parse(const nlohmann::ordered_json& json) override;

    // First row with the id, or nullptr.
    const Data* Find(int id) const;
};

// Flags, the animation, the audio and the configuration default to 0, empty and
// null when left out; a type outside 1..3 is an error.
void from_json(const nlohmann::ordered_json& j, SymbolTable::Data& d);
void to_json(nlohmann::ordered_json& j, const SymbolTable::Data& d);
// Same as Parse, for callers that map every table alike.
void from_json(const nlohmann::ordered_json& j, SymbolTable& t);

}  // namespace com::ostrune::fennicrest
