#include "core/SavedSymbolList.h"

#include <stdexcept>

#include "save/JsonStreamError.h"
#include "save/JsonTextWriter.h"

namespace com::ostrune::fennicrest {

namespace {
void AppendElements(std::string& text, const char* name, const SymbolList& list, size_t from) {
    for (size_t i = from; i < list.size(); ++i) {
        if (!list[i])
            throw JsonStreamError(std::string("null element in the list \"") + name + "\"");
        if (!text.empty()) text += ',';
        text += list[i]->SavedElement();
    }
}
}  // namespace

void SavedSymbolList::Forget() {
    _text.clear();
    _count = 0;
    _last.reset();
}

void SavedSymbolList::Write(JsonTextWriter& js, const char* name, const SymbolList& list) {
    // Elements are never in a list twice and only leave it, so the last kept one standing at
    // its index means none before it has gone.
    SymbolPtr last = _last.lock();
    if (!last || list.size() < _count || list[_count - 1] != last) Forget();
    AppendElements(_text, name, list, _count);
    _count = list.size();
    _last = _count ? list.back() : nullptr;
    if (CheckEveryWrite) {
        std::string whole;
        AppendElements(whole, name, list, 0);
        if (whole != _text)
            throw std::logic_error(std::string("the kept text of the list \"") + name +
                                   "\" differs from the list");
    }
    js.WritePropertyName(name);
    js.WriteStartArray();
    if (!_text.empty()) js.WriteRawValue(_text);
    js.WriteEndArray();
}

}  // namespace com::ostrune::fennicrest
