/*
 * Saves, loads and compares the dealer's configuration, offers and weights from one field list per
 * record. WalkFields hands the fields in order to a walker, which decides what becomes of them:
 * written as text, read from tokens, moved to or from a JSON tree, or turned into bits. A field
 * added to a walk therefore reaches all of these routes, and its place in the walk is its place in
 * the text. Readers fill a field and then check it; the other walkers inherit checks that do
 * nothing. A failed check makes ReadWrittenShape return false, while the tree route throws an
 * error naming the field.
 */
#include "core/DealerRecords.h"

#include <concepts>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "save/JsonRecord.h"
#include "save/JsonTextWriter.h"
#include "save/JsonTokenShape.h"

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

namespace {

// Chances and option counts above this are damage; they would queue offers without end.
constexpr int MaxStoredOffers = 1000;

// Const is ignored, so one walk takes both the const record of a writer and the mutable one of a
// reader.
template <class Self, class Record>
concept RecordOf = std::same_as<std::remove_const_t<Self>, Record>;

// Each saved record's fields in their stored order, with the checks a read holds them to. The
// four walkers: the text writer (saves), the token reader (loads of what it wrote) and the
// trees of to_json and from_json (any other text, with errors that name the field).
template <RecordOf<WeightScale> Self, class Io>
void WalkFields(Self& w, Io& io) {
    io.Property("rarity", w.rarity);
    io.Property("scale", w.scale);
}

template <RecordOf<DealRequest> Self, class Io>
void WalkFields(Self& q, Io& io) {
    io.Property("symbolType", q.symbolType);
    // Range looks at the field itself, so it must follow the Property call that fills it. Placed
    // before, it would judge the old value and let a stored 7 through.
    io.Range("symbolType", q.symbolType, 1, 3);
    io.Property("forced", q.forced);
    io.Property("optionCount", q.optionCount);
    io.Range("optionCount", q.optionCount, 0, MaxStoredOffers);
    io.Property("includes", q.includes);
    io.Property("excludes", q.excludes);
    io.Property("optionWeights", q.optionWeights);
    io.Property("options", q.options);
    io.Property("result", q.result);
}

template <RecordOf<Dealer::Config> Self, class Io>
void WalkFields(Self& c, Io& io) {
    io.Property("gameWeights", c.gameWeights);
    // This runs even when a tree has no such member: from_json then tests the lists that Init
    // left.
    io.WeightLists("gameWeights", c.gameWeights);
    io.Property("gameChance", c.gameChance);
    // Chances may be negative, unlike a request's option count: -1000 and 1000 pass, 1001 is
    // refused.
    io.Range("gameChance", c.gameChance, -MaxStoredOffers, MaxStoredOffers);
    io.Property("insureOneMarkRarity", c.insureOneMarkRarity);
    io.Property("pass", c.pass);
    io.Property("forced", c.forced);
    io.Property("turnWeights", c.turnWeights);
    io.WeightLists("turnWeights", c.turnWeights);
    io.Property("turnChance", c.turnChance);
    io.Range("turnChance", c.turnChance, -MaxStoredOffers, MaxStoredOffers);
    io.Property("optionCount", c.optionCount);
    io.Range("optionCount", c.optionCount, -MaxStoredOffers, MaxStoredOffers);
}

// Holds just for types with a WalkFields overload, which keeps the record version of Value from
// competing for numbers, lists and optionals.
template <class R, class Io>
concept Walkable = requires(R& r, Io& io) {
    WalkFields(r, io);
};

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}
// The dealer reads one weight per rarity from each of the three lists (marks, items, essences).
bool FitWeightLists(const std::vector<RarityWeights>& lists) {
    if (lists.size() != 3) return false;
    for (const auto& l : lists)
        if (l.size() != 4) return false;
    return true;
}

// Writers check nothing.
struct Unchecked {
    template <class T>
    void Range(const char*, const T&, int, int) {}
    void WeightLists(const char*, const std::vector<RarityWeights>&) {}
};

class TextOut : public Unchecked {
  public:
    explicit TextOut(JsonTextWriter& js) : _js(js) {}

    template <class T>
    void Property(const char* name, const T& v) {
        _js.WritePropertyName(name);
        Value(v);
    }
    void Value(int v) { _js.WriteInteger(v); }
    void Value(double v) { _js.WriteDouble(v); }
    void Value(bool v) { _js.WriteBool(v); }
    void Value(SymbolType v) { _js.WriteInteger(static_cast<int>(v)); }
    template <class T>
    void Value(const std::vector<T>& list) {
        _js.WriteStartArray();
        for (const auto& e : list) Value(e);
        _js.WriteEndArray();
    }
    template <class T>
    void Value(const std::optional<T>& v) {
        // An empty optional still gets its name and a null. ShapeIn asks for the keys one after
        // another, so a member left out would break the shape it expects.
        if (v)
            Value(*v);
        else
            _js.WriteNull();
    }
    template <class R>
    requires Walkable<const R, TextOut>
    void Value(const R& record) {
        _js.WriteStartObject();
        WalkFields(record, *this);
        _js.WriteEndObject();
    }

  private:
    JsonTextWriter& _js;
};

// Reads strictly in walk order, straight into the target. A failed check throws the Mismatch that
// ReadWrittenShape catches, and fields read before that stay changed.
class ShapeIn {
  public:
    explicit ShapeIn(JsonTokenShape& t) : _t(t) {}

    template <class T>
    void Property(const char* name, T& v) {
        _t.Key(name);
        Value(v);
    }
    template <class T>
    void Range(const char*, const T& v, int low, int high) {
        if (!InRange(static_cast<int>(v), low, high)) throw JsonTokenShape::Mismatch{};
    }
    void WeightLists(const char*, const std::vector<RarityWeights>& lists) {
        if (!FitWeightLists(lists)) throw JsonTokenShape::Mismatch{};
    }
    void Value(int& v) { v = _t.Int(); }
    void Value(double& v) { v = _t.Number(); }
    void Value(bool& v) { v = _t.Bool(); }
    // The cast accepts whatever integer was stored; the Range call after it in the walk rejects
    // those outside 1 to 3.
    void Value(SymbolType& v) { v = static_cast<SymbolType>(_t.Int()); }
    template <class T>
    void Value(std::vector<T>& list) {
        // Entries are appended below, so old ones must go first. Otherwise a list of three weight
        // lists would grow to six and fail the size check.
        list.clear();
        _t.BeginArray();
        while (!_t.ArrayEnds()) Value(list.emplace_back());
    }
    template <class T>
    void Value(std::optional<T>& v) {
        if (_t.Null())
            v.reset();
        else
            Value(v.emplace());
    }
    template <class R>
    requires Walkable<R, ShapeIn>
    void Value(R& record) {
        _t.BeginObject();
        WalkFields(record, *this);
        _t.EndObject();
    }

  private:
    JsonTokenShape& _t;
};

// Members in list order, absent lists as null.
class TreeOut : public Unchecked {
  public:
    // Starting from an empty object drops whatever the node held. Members then keep the order in
    // which they are added, which is the walk's.
    explicit TreeOut(ordered_json& j) : _j(j) { _j = ordered_json::object(); }

    template <class T>
    void Property(const char* name, const T& v) {
        // For lists of weights the JSON library calls the WeightScale to_json on the elements.
        _j[name] = v;
    }
    template <class T>
    void Property(const char* name, const std::optional<T>& v) {
        if (v)
            _j[name] = *v;
        else
            _j[name] = nullptr;
    }
    void Property(const char* name, SymbolType v) { _j[name] = static_cast<int>(v); }

  private:
    ordered_json& _j;
};

// The values as a flat list of bits, lengths and presence first: gathered into a snapshot
// (Gather) or held against one.
template <bool Gather>
class Bits : public Unchecked {
  public:
    using Snapshot = std::conditional_t<Gather, std::vector<uint64_t>, const std::vector<uint64_t>>;
    explicit Bits(Snapshot& snapshot) : _snapshot(snapshot) {
        if constexpr (Gather) snapshot.clear();
    }

    // Both halves are needed: if the walk yields 3 equal values against a snapshot of 5, `_same`
    // is still true and only the count shows the difference.
    bool Matched() const { return _same && _at == _snapshot.size(); }

    template <class T>
    void Property(const char*, const T& v) {
        Value(v);
    }
    void Value(int v) { Put(static_cast<uint32_t>(v)); }
    // Comparing bits instead of numbers makes 0.0 and -0.0 differ, and lets a NaN match itself
    // when its bits are the same.
    void Value(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Put(bits);
    }
    void Value(bool v) { Put(v ? 1 : 0); }
    void Value(SymbolType v) { Put(static_cast<uint32_t>(v)); }
    template <class T>
    void Value(const std::vector<T>& list) {
        // The length keeps differently split lists apart. One weight in the first of two lists
        // gives 2, 1, rarity, scale, 0; in the second it gives 2, 0, 1, rarity, scale.
        Put(list.size());
        for (const auto& e : list) Value(e);
    }
    template <class T>
    void Value(const std::optional<T>& v) {
        // An absent list gives 0, while a present but empty one gives 1, 0. The text differs too:
        // null against an empty array.
        Put(v ? 1 : 0);
        if (v) Value(*v);
    }
    template <class R>
    requires Walkable<const R, Bits>
    void Value(const R& record) { WalkFields(record, *this); }

  private:
    void Put(uint64_t bits) {
        if constexpr (Gather) {
            _snapshot.push_back(bits);
        } else {
            // The size test comes first so that a walk longer than the snapshot never reads past
            // its end. `_at` keeps counting after a difference, as Matched compares it with the
            // size.
            _same &= _at < _snapshot.size() && _snapshot[_at] == bits;
            ++_at;
        }
    }

    Snapshot& _snapshot;
    size_t _at = 0;
    bool _same = true;
};

// A stored option count of 1001 gives: invalid cast: "optionCount" holds 1001, outside 0 to 1000.
[[noreturn]] void Refuse(const char* field, const std::string& why) {
    throw JsonStreamError(std::string("invalid cast: \"") + field + "\" " + why);
}

// Members matched by name; a missing one keeps the field's value.
class TreeIn {
  public:
    explicit TreeIn(const ordered_json& j) : _j(j) {}

    template <class T>
    void Property(const char* name, T& v) {
        JsonRecordRead(_j, name, v);
    }
    void Property(const char* name, SymbolType& v) {
        // Starts from the current value, so that an absent member writes the same symbol type
        // back.
        int tp = static_cast<int>(v);
        JsonRecordRead(_j, name, tp);
        v = static_cast<SymbolType>(tp);
    }
    template <class T>
    void Range(const char* field, const T& value, int low, int high) {
        const int v = static_cast<int>(value);
        if (!InRange(v, low, high))
            Refuse(field, "holds " + std::to_string(v) + ", outside " + std::to_string(low) +
                              " to " + std::to_string(high));
    }
    // Applies the same sizes as FitWeightLists, but separately, to report the size found. Change
    // both together, or the two load routes will accept different data.
    void WeightLists(const char* field, const std::vector<RarityWeights>& lists) {
        if (lists.size() != 3) Refuse(field, "needs 3 lists, has " + std::to_string(lists.size()));
        for (const auto& l : lists)
            if (l.size() != 4)
                Refuse(field, "needs 4 weights per list, has " + std::to_string(l.size()));
    }

  private:
    const ordered_json& _j;
};

}  // namespace

// Writes the object alone. The caller supplies the name, which must be "cfg" for ReadWrittenShape
// to find it.
void WriteConfig(JsonTextWriter& js, const Dealer::Config& c) {
    TextOut(js).Value(c);
}

void WriteRequest(JsonTextWriter& js, const DealRequest& q) {
    TextOut(js).Value(q);
}

void SnapshotConfig(const Dealer::Config& c, std::vector<uint64_t>& out) {
    Bits<true>(out).Value(c);
}

// Walks the configuration without building a second list, so a comparison allocates nothing here.
bool ConfigMatches(const Dealer::Config& c, const std::vector<uint64_t>& snapshot) {
    Bits<false> against(snapshot);
    against.Value(c);
    return against.Matched();
}

// Expects "cfg" and then "req" directly after it. On false, both outputs may be partly filled and
// must not be used as loaded data. Exceptions other than Mismatch pass through to the caller.
bool ReadWrittenShape(JsonTokenReader& js, Dealer::Config& cfg, std::vector<DealRequest>& req) {
    JsonTokenShape t(js);
    ShapeIn in(t);
    try {
        cfg.Init();
        in.Property("cfg", cfg);
        t.Key("req");
        // Requests are added behind whatever `req` already holds, so a caller who wants the stored
        // ones alone passes an empty vector.
        t.BeginArray();
        while (!t.ArrayEnds()) in.Value(req.emplace_back());
        return true;
    } catch (const JsonTokenShape::Mismatch&) {
        return false;
    }
}

void to_json(ordered_json& j, const WeightScale& w) {
    TreeOut out(j);
    WalkFields(w, out);
}

void from_json(const ordered_json& j, WeightScale& w) {
    JsonRecordRequireObject(j, "WeightScale");
    TreeIn in(j);
    WalkFields(w, in);
}

void to_json(ordered_json& j, const DealRequest& q) {
    TreeOut out(j);
    WalkFields(q, out);
}

// Has no reset of its own: members missing from the tree keep what `q` held before the call.
void from_json(const ordered_json& j, DealRequest& q) {
    JsonRecordRequireObject(j, "DealRequest");
    TreeIn in(j);
    WalkFields(q, in);
}

void to_json(ordered_json& j, const Dealer::Config& c) {
    TreeOut out(j);
    WalkFields(c, out);
}

void from_json(const ordered_json& j, Dealer::Config& c) {
    JsonRecordRequireObject(j, "Dealer.Config");
    // Must precede the walk: missing members then keep Init's values instead of leftovers from an
    // earlier configuration, and stored ones overwrite them.
    c.Init();
    TreeIn in(j);
    WalkFields(c, in);
}

}  // namespace com::ostrune::fennicrest
