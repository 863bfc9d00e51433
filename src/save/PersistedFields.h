#pragma once
#include <string>
#include <variant>
#include <vector>

#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest {

// The fields a class keeps in its persisted-field map, each listed once by name and kind.
// A class lists its base's fields first, then its own; the map is keyed, so the order only
// shapes the text.
class PersistFieldList {
  public:
    using Target = std::variant<int*, double*, bool*>;

    struct Field {
        const char* Name;  // a literal: the lists are built at every save and load
        Target Value;
    };

    PersistFieldList() { _fields.reserve(16); }

    // A name listed twice would write a duplicate key; that is refused with std::logic_error.
    void Int(const char* name, int& field) { Add(name, &field); }
    void Double(const char* name, double& field) { Add(name, &field); }
    void Bool(const char* name, bool& field) { Add(name, &field); }

    const std::vector<Field>& Fields() const { return _fields; }

  private:
    void Add(const char* name, Target target);

    std::vector<Field> _fields;
};

// The key (none when null), then an object with one property per listed field, in list order.
void WriteFieldMap(JsonStreamWriter& w, const char* key, const PersistFieldList& fields);

// Consumes the key token (when a key is given) and one whole object, then looks every listed
// field up by name. A missing field logs "err" and raises JsonStreamError, ending the load; a
// value of the wrong kind raises JsonStreamError. Members not listed are ignored.
void ReadFieldMap(JsonStreamReader& r, const char* key, PersistFieldList& fields);

}  // namespace com::ostrune::fennicrest
