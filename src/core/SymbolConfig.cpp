/*
 * Moves configuration records to and from JSON through one field list. A record's Fields hands its
 * members to a visitor, and the visitor chosen decides the direction: ToJson builds a tree,
 * WriteTo streams text, and FromJson reads a tree back into the record. Reading and writing share
 * the names given in Fields, so a renamed field changes both at once.
 */
#include "core/SymbolConfig.h"

#include <limits>

#include "save/JsonTextWriter.h"

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

ConfigMapError::ConfigMapError(int symbolId, const std::string& field, const std::string& what)
    : std::runtime_error("symbol " + std::to_string(symbolId) + ": config field \"" + field +
                         "\": " + what),
      SymbolId(symbolId),
      Field(field) {}

namespace {

class ConfigWriter : public ConfigFields {
  public:
    // Starts as an object rather than null, so a record with no fields still yields {}.
    ordered_json out = ordered_json::object();
    void Int(const char* name, int& v) override { out[name] = v; }
    void Double(const char* name, double& v) override { out[name] = v; }
    void IntArray(const char* name, std::vector<int>& v) override { out[name] = v; }
    void DoubleArray(const char* name, std::vector<double>& v) override { out[name] = v; }
};

// Each value needs its property name written first, inside the object that WriteTo opens and
// closes.
class ConfigTextWriter : public ConfigFields {
  public:
    explicit ConfigTextWriter(JsonTextWriter& js) : _js(js) {}
    void Int(const char* name, int& v) override {
        _js.WritePropertyName(name);
        _js.WriteInteger(v);
    }
    void Double(const char* name, double& v) override {
        _js.WritePropertyName(name);
        _js.WriteDouble(v);
    }
    void IntArray(const char* name, std::vector<int>& v) override {
        _js.WritePropertyName(name);
        _js.WriteStartArray();
        for (int e : v) _js.WriteInteger(e);
        _js.WriteEndArray();
    }
    void DoubleArray(const char* name, std::vector<double>& v) override {
        _js.WritePropertyName(name);
        _js.WriteStartArray();
        for (double e : v) _js.WriteDouble(e);
        _js.WriteEndArray();
    }

  private:
    JsonTextWriter& _js;
};

class ConfigReader : public ConfigFields {
  public:
    ConfigReader(const ordered_json& tree, int id) : _tree(tree), _id(id) {}

    void Int(const char* name, int& v) override {
        if (const ordered_json* j = Member(name)) v = ToInt(*j, name);
    }
    void Double(const char* name, double& v) override {
        if (const ordered_json* j = Member(name)) v = ToDouble(*j, name);
    }
    void IntArray(const char* name, std::vector<int>& v) override {
        if (const ordered_json* j = Member(name)) {
            RequireArray(*j, name);
            // A present array replaces the default list instead of extending it; an empty one
            // leaves the list empty.
            v.clear();
            for (const auto& e : *j) v.push_back(ToInt(e, name));
        }
    }
    void DoubleArray(const char* name, std::vector<double>& v) override {
        if (const ordered_json* j = Member(name)) {
            RequireArray(*j, name);
            v.clear();
            for (const auto& e : *j) v.push_back(ToDouble(e, name));
        }
    }

  private:
    const ordered_json* Member(const char* name) const {
        auto it = _tree.find(name);
        return it == _tree.end() ? nullptr : &*it;
    }
    void RequireArray(const ordered_json& j, const char* name) const {
        if (!j.is_array()) throw ConfigMapError(_id, name, "expected an array of numbers");
    }
    int ToInt(const ordered_json& j, const char* name) const {
        // A value stored as floating point fails here even when it is whole, so 3.0 is refused for
        // an int field.
        if (!j.is_number_integer()) throw ConfigMapError(_id, name, "expected an integer");
        auto v = j.get<int64_t>();
        // Unsigned values always go on to the inner check, since converting one above the int64
        // range can wrap: 18446744073709551615 would read as -1 and pass the signed limits.
        if (j.is_number_unsigned() || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max()) {
            if (!(j.is_number_unsigned() && j.get<uint64_t>() <= INT32_MAX))
                throw ConfigMapError(_id, name, "integer out of range");
        }
        return static_cast<int>(v);
    }
    double ToDouble(const ordered_json& j, const char* name) const {
        // Integers count as numbers here, so 3 is accepted and becomes 3.0.
        if (!j.is_number()) throw ConfigMapError(_id, name, "expected a number");
        return j.get<double>();
    }

    // Held by reference: the tree must outlive the reader, as it does within FromJson.
    const ordered_json& _tree;
    int _id;
};

}  // namespace

ordered_json SymbolConfig::ToJson() {
    ConfigWriter w;
    Fields(w);
    return w.out;
}

void SymbolConfig::WriteTo(JsonTextWriter& js) {
    js.WriteStartObject();
    ConfigTextWriter w(js);
    Fields(w);
    js.WriteEndObject();
}

void SymbolConfig::FromJson(const ordered_json& tree, int symbolId) {
    if (tree.is_null()) return;
    if (!tree.is_object()) throw ConfigMapError(symbolId, "config", "expected an object");
    ConfigReader r(tree, symbolId);
    // Fields are assigned as they are visited, so a throw midway leaves the earlier ones already
    // changed.
    Fields(r);
}

}  // namespace com::ostrune::fennicrest
