/*
 * Finds the symbol icon under a point in a rich-text label and can show its name as a note. The
 * sprite's name doubles as the symbol id, and 0 means no symbol was hit.
 */
#include "ui/IconNames.h"

#include <charconv>
#include <string>

#include "data/GameTables.h"
#include "data/SymbolTable.h"
#include "engine/ui/TextMeasurer.h"
#include "ui/PanelMessage.h"

namespace com::ostrune::fennicrest {

namespace {

constexpr double NameSeconds = 1.5;

const SymbolTable::Data* RowOf(int id) {
    const auto* symbols = GameTables::Instance().GetTable<SymbolTable>();
    return symbols ? symbols->Find(id) : nullptr;
}

}  // namespace

int SymbolIconAt(const UiNode& label, Vec2 point) {
    if (!label.Rich || !label.ActiveInHierarchy() || !label.WorldRect().Contains(point)) return 0;
    // Laid out now: the label may have changed since it was last drawn.
    const UiRichText& rich = *label.Rich;
    rich.Layout(label.LocalBounds(), ITextMeasurer::Current());
    const std::string name = rich.SpriteAt(rich.HitTest(label.WorldToLocal(point)));
    int id = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, id);
    // The whole name must be a number: "12" passes, while "12a" stops at the letter and gives 0.
    if (name.empty() || ec != std::errc() || ptr != end) return 0;
    return RowOf(id) ? id : 0;
}

int NameIconAt(const UiNode& label, Vec2 point) {
    const int id = SymbolIconAt(label, point);
    // A non-zero id has already been found in the table by SymbolIconAt, so RowOf is not null
    // here.
    if (id != 0) PanelMessage::ShowNote(RowOf(id)->name, NameSeconds);
    return id;
}

}  // namespace com::ostrune::fennicrest
