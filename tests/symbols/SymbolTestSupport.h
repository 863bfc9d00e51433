#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/GameDeck.h"
#include "core/SpinScenario.h"
#include "core/Symbol.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"
#include "save/JsonTextWriter.h"
#include "save/JsonTokenReader.h"

namespace com::ostrune::fennicrest::testing {

// A board holding just these marks.
inline SpinScenario::Setup Board(std::vector<SpinScenario::MarkAt> marks) {
    SpinScenario::Setup setup;
    setup.marks = std::move(marks);
    return setup;
}

// A board holding these items and marks.
inline SpinScenario::Setup Play(std::vector<int> items, std::vector<SpinScenario::MarkAt> marks) {
    SpinScenario::Setup setup = Board(std::move(marks));
    setup.items = std::move(items);
    return setup;
}

// The three corner labels of a cell as the play screen would draw them.
struct Corners {
    CellLabel tl, tr, bl;
};

inline Corners LabelsOf(const SymbolPtr& s) {
    CellImage img;
    Corners c;
    s->HandleOnBind(img, c.tl, c.tr, c.bl);
    return c;
}

// Saves the symbol's fields as the board does (inside its object) and loads them into a fresh
// instance of the same id, as a restored run would.
inline SymbolPtr SaveAndRestore(const SymbolPtr& s) {
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    w.BeginObject();
    s->OnSave(w);
    w.EndObject();

    SymbolPtr copy = GameDeck::Instance().CreateSymbol(s->DataID, s->InstID);
    JsonTokenReader tokens(text);
    JsonStreamReader r(tokens);
    r.BeginObject();
    copy->OnLoad(r);
    r.EndObject();
    return copy;
}

}  // namespace com::ostrune::fennicrest::testing
