/*
 * Renders the book and the level statistics as JSON values for the archive text, walking each
 * record's Fields list, and reuses the book's text between saves.
 */
#include "save/ArchiveRecords.h"

#include <algorithm>
#include <string>

#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest {

void WriteBook(JsonTextWriter& js, const std::vector<ArchiveManager::BookedSymbol>& book) {
    // The book only grows through a run: its text is kept while the entries stay the same.
    static std::vector<ArchiveManager::BookedSymbol> keptBook;
    static std::string keptText;
    auto same = [](const auto& a, const auto& b) { return a.id == b.id && a.visit == b.visit; };
    // An empty book equals the initially empty keptBook, so the empty text is what forces the
    // first rendering, which gives [].
    if (keptText.empty() ||
        !std::equal(book.begin(), book.end(), keptBook.begin(), keptBook.end(), same)) {
        keptText.clear();
        JsonTextWriter text(keptText);
        JsonStreamWriter w(text);
        text.WriteStartArray();
        for (const auto& b : book) {
            w.BeginObject();
            ArchiveManager::BookedSymbol::Fields(b, w);
            w.EndObject();
        }
        text.WriteEndArray();
        keptBook = book;
    }
    js.WriteRawValue(keptText);
}

// The caller writes the property name first; this adds only the object, rendered afresh on each
// call.
void WriteLevelTrace(JsonTextWriter& js, const LevelTraceInfo& t) {
    JsonStreamWriter w(js);
    w.BeginObject();
    LevelTraceInfo::Fields(t, w);
    w.EndObject();
}

}  // namespace com::ostrune::fennicrest
