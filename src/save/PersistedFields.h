#pragma once
#include <cstdint>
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
        const char* Name;  // a literal: the lists outlive any one save
        Target Value;
    };

    // A name listed twice would write a duplicate key; that is refused with std::logic_error.
    void Int(const char* name, int& field) { Add(name, &field); }
    void Double(const char* name, double& field) { Add(name, &field); }
    void Bool(const char* name, bool& field) { Add(name, &field); }

    const std::vector<Field>& Fields() const { return _fields; }

    // Every field's value bit for bit, after `key`: equal snapshots mean an equal map.
    void Snapshot(uint64_t key, std::vector<uint64_t>& out) const;
    bool Matches(uint64_t key, const std::vector<uint64_t>& snapshot) const;

  private:
    void Add(const char* name, Target target);

    std::vector<Field> _fields;
};

// The field list of an object that stays at one address, listed at its first save or load,
// and the text last rendered from it: rendered again only when a value (or the key) changed.
class KeptFieldText {
  public:
    // The list, filled by list(fields) at the first call.
    template <class ListFn>
    PersistFieldList& Fields(ListFn&& list) {
        if (!_listed) {
            _fields = {};
            list(_fields);
            _listed = true;
        }
        return _fields;
    }
    bool Stale(uint64_t key) const { return !_rendered || !_fields.Matches(key, _values); }
    // The buffer to render into; Keep() then records the values it was rendered from.
    std::string& Text() { return _text; }
    void Keep(uint64_t key) {
        _fields.Snapshot(key, _values);
        _rendered = true;
    }

  private:
    PersistFieldList _fields;
    std::vector<uint64_t> _values;
    std::string _text;
    bool _listed = false;
    bool _rendered = false;
};

// The key (none when null), then an object with one property per listed field, in list order.
void WriteFieldMap(JsonStreamWriter& w, const char* key, const PersistFieldList& fields);

// Consumes the key token (when a key is given) and one whole object, then looks every listed
// field up by name. A missing field logs "err" and raises JsonStreamError, ending the load; a
// value of the wrong kind raises JsonStreamError. Members not listed are ignored.
void ReadFieldMap(JsonStreamReader& r, const char* key, PersistFieldList& fields);

// Either of the two, for a record's field walk.
inline void FieldMap(JsonStreamWriter& w, const char* key, const PersistFieldList& fields) {
    WriteFieldMap(w, key, fields);
}
inline void FieldMap(JsonStreamReader& r, const char* key, PersistFieldList& fields) {
    ReadFieldMap(r, key, fields);
}

}  // namespace com::ostrune::fennicrest
