/*
 * Reads symbol rows from JSON, checks their values and finds them by id. Both Parse and the
 * table-level from_json end in ReadTableRows, which calls the row-level from_json for each
 * element. That function reads all fields first and checks ranges afterwards, so a wrong JSON type
 * is reported before a value out of range.
 */
#include "data/SymbolTable.h"

#include "data/TableLimits.h"
#include "data/TableRows.h"

namespace com::ostrune::fennicrest {

void SymbolTable::Parse(const nlohmann::ordered_json& json) {
    // The assignment happens only once all rows were read, so a failing row leaves the previous
    // Table untouched.
    Table = ReadTableRows<Data>(json);
}

const SymbolTable::Data* SymbolTable::Find(int id) const {
    for (const auto& row : Table) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

void from_json(const nlohmann::ordered_json& j, SymbolTable::Data& d) {
    RowReader r(j);
    r.Required("id", d.id);
    r.Optional("name", d.name);
    r.Required("type", d.type);
    r.Optional("rarity", d.rarity);
    r.Optional("video", d.video);
    r.Optional("level", d.level);
    r.Optional("count", d.count);
    r.Optional("product", d.product);
    r.Required("clss", d.clss);
    r.Optional("config", d.config);
    r.Optional("anim", d.anim);
    r.Optional("audio", d.audio);
    r.Optional("desc", d.desc);
    r.Optional("usable", d.usable);
    r.Optional("toggle", d.toggle);
    // There is no symbol type 0; anything else would be cast into a bogus type.
    RowReader::Range("count", d.count, -1, TableLimits::MaxNumber);
    RowReader::Range("product", d.product, -TableLimits::MaxNumber, TableLimits::MaxNumber);
    // config is kept as raw JSON, so its integers have not been through the 32-bit check that the
    // int fields get. A null config passes, since it holds no number.
    CheckConfigNumbers(d.config, "config");
    if (d.type < 1 || d.type > 3) {
        RowReader::Fail("type",
                        "must be 1 (mark), 2 (item) or 3 (essence), got " + std::to_string(d.type));
    }
}

void to_json(nlohmann::ordered_json& j, const SymbolTable::Data& d) {
    // An absent config was stored as null and is written as null, which reads back the same.
    j = nlohmann::ordered_json{{"id", d.id},         {"name", d.name},       {"type", d.type},
                               {"rarity", d.rarity}, {"video", d.video},     {"level", d.level},
                               {"count", d.count},   {"product", d.product}, {"clss", d.clss},
                               {"config", d.config}, {"anim", d.anim},       {"audio", d.audio},
                               {"desc", d.desc},     {"usable", d.usable},   {"toggle", d.toggle}};
}

void from_json(const nlohmann::ordered_json& j, SymbolTable& t) {
    t.Parse(j);
}

}  // namespace com::ostrune::fennicrest
