#include "symbols/S1101.h"

#include <spdlog/spdlog.h>

#include "core/GameSlot.h"
#include "data/GameAssets.h"
#include "engine/Random.h"

namespace com::ostrune::fennicrest {

void S1101::OnInit(int id, SymbolPrototype& p) {
    const std::string name = std::to_string(p.id);
    // The sheet's arrow pictures in order, the first being the symbol's own picture.
    directions = {
        {{1, 1}, name},         {{1, 0}, name + "_2"},   {{1, -1}, name + "_3"},
        {{0, -1}, name + "_4"}, {{-1, -1}, name + "_5"}, {{-1, 0}, name + "_6"},
        {{-1, 1}, name + "_7"}, {{0, 1}, name + "_8"},
    };
}

void S1101::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_dirIndex", _dirIndex);
}

void S1101::OnTurnBegin() {
    _dirIndex = EngineRandom::Instance().Range(0, static_cast<int>(directions.size()));
}

void S1101::OnSpin() {
    MakeProductionWish(Product(), false);
    const auto [dx, dy] = Current().dir;
    // Marks only: items carry no cell, and their unset position must not catch the arrow.
    for (Symbol* s : GameSlot::Instance().MarksInSlot()) {
        if (s->x != x + dx || s->y != y + dy) continue;
        MakeCoinMultWish(s->InstID, cc<C>()->mult);
        break;
    }
}

void S1101::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    if (const auto* sprite = GameAssets::SymbolSprite(Current().icon))
        img.sprite = sprite->name;
    else
        spdlog::warn("S1101: no sprite \"{}\"; the symbol keeps its picture", Current().icon);
}

}  // namespace com::ostrune::fennicrest
