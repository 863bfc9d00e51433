#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// An arrow: yields its product and multiplies by `mult` the mark one step away in the
// direction it points at; the direction is drawn anew every turn and turns its picture.
class S1101 : public Symbol {
  public:
    struct C : SymbolConfig {
        double mult = 0.0;
        void Fields(ConfigFields& f) override { f.Double("mult", mult); }
    };

    // One of the eight directions: a grid offset (x, y) and the arrow sprite for it.
    struct Dir {
        std::pair<int, int> dir;
        std::string icon;
    };

    std::vector<Dir> directions;
    int _dirIndex = 0;

    void OnInit(int id, SymbolPrototype& p) override;
    void PersistFields(PersistFieldList& fields) override;
    void OnTurnBegin() override;
    void OnSpin() override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;

    // A saved index out of range (damaged data) falls back to the first direction.
    const Dir& Current() const {
        bool valid = _dirIndex >= 0 && _dirIndex < static_cast<int>(directions.size());
        return directions.at(valid ? _dirIndex : 0);
    }
};

}  // namespace com::ostrune::fennicrest
