/*
 * Banks each spin's yield in a saved total and pays out from that total when it is itself eaten.
 */
#include "symbols/S1085.h"

#include <charconv>
#include <string>

namespace com::ostrune::fennicrest {

namespace {
// Shortest text that reads back as the same number ("12.5", "-3", "0").
std::string DecimalText(double v) {
    if (v == 0.0) v = 0.0;  // no "-0"
    char buf[32];
    // The shortest form of a double takes at most 24 characters, so the buffer is large enough.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

void S1085::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_amount", _amount);
}

void S1085::OnSpin() {
    int n = 0;
    for (const auto& s : GetNeighborsInDeck(0))
        if (s->DataID > 1000) ++n;
    _production = Product() + n * cc<C>()->add;
    MakeProductionWish(_production, false);
    _amount += _production;
}

void S1085::OnConsumed(Symbol& s) {
    if (s.InstID != InstID) return;
    // With mult -0.5, a bank of 40 and a last yield of 7 this wishes for 27; the cast drops any
    // fraction.
    MakeProductionWish(static_cast<int>(_production - cc<C>()->mult * _amount), false);
}

void S1085::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbTL.text = DecimalText(cc<C>()->mult * -static_cast<double>(_amount));
    lbTL.color = Green;
}

}  // namespace com::ostrune::fennicrest
