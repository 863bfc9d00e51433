/*
 * Writes the booked symbols and the level trace as JSON straight into the save's text writer. The
 * book is rendered into a kept string and passed on as a raw value, so saving an unchanged book
 * costs one comparison; the level trace is written anew on each call.
 */
#include "save/ArchiveRecords.h"

#include <algorithm>
#include <string>

namespace com::ostrune::fennicrest {

namespace {
void Int(JsonTextWriter& js, const char* name, int v) {
    js.WritePropertyName(name);
    js.WriteInteger(v);
}
}  // namespace

void WriteBook(JsonTextWriter& js, const std::vector<ArchiveManager::BookedSymbol>& book) {
    // The book only grows through a run: its text is kept while the entries stay the same.
    static std::vector<ArchiveManager::BookedSymbol> keptBook;
    static std::string keptText;
    auto same = [](const auto& a, const auto& b) { return a.id == b.id && a.visit == b.visit; };
    // The empty test covers the first call: an empty book equals the empty keptBook, yet its text
    // must be "[]" and not nothing. The comparison includes the flags, so one changed visit
    // renders the text again.
    if (keptText.empty() ||
        !std::equal(book.begin(), book.end(), keptBook.begin(), keptBook.end(), same)) {
        keptText.clear();
        JsonTextWriter w(keptText);
        w.WriteStartArray();
        for (const auto& b : book) {
            w.WriteStartObject();
            Int(w, "id", b.id);
            w.WritePropertyName("visit");
            w.WriteBool(b.visit);
            w.WriteEndObject();
        }
        w.WriteEndArray();
        keptBook = book;
    }
    js.WriteRawValue(keptText);
}

void WriteLevelTrace(JsonTextWriter& js, const LevelTraceInfo& t) {
    js.WriteStartObject();
    Int(js, "taskId", t.taskId);
    Int(js, "turn", t.turn);
    Int(js, "levelTime", t.levelTime);
    Int(js, "endless", t.endless);
    js.WritePropertyName("coin");
    js.WriteDouble(t.coin);
    Int(js, "tokenRemove", t.tokenRemove);
    Int(js, "tokenReroll", t.tokenReroll);
    Int(js, "nMark", t.nMark);
    js.WriteEndObject();
}

}  // namespace com::ostrune::fennicrest
