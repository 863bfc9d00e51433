#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace com::ostrune::fennicrest {

class JsonTextWriter;

// Visits the fields of a configuration record by name, in declaration order. The same list
// maps a row's config tree onto the record and writes the record back.
class ConfigFields {
  public:
    virtual ~ConfigFields() = default;
    virtual void Int(const char* name, int& v) = 0;
    virtual void Double(const char* name, double& v) = 0;
    virtual void IntArray(const char* name, std::vector<int>& v) = 0;
    virtual void DoubleArray(const char* name, std::vector<double>& v) = 0;
};

// A config tree that does not fit its record; names the symbol and the field.
class ConfigMapError : public std::runtime_error {
  public:
    ConfigMapError(int symbolId, const std::string& field, const std::string& what);
    int SymbolId;
    std::string Field;
};

// Base of the configuration records of the behaviour classes.
class SymbolConfig {
  public:
    virtual ~SymbolConfig() = default;
    virtual void Fields(ConfigFields& f) = 0;

    nlohmann::ordered_json ToJson();
    // Writes the record as one JSON object, straight into the text (the hot path of a save).
    void WriteTo(JsonTextWriter& js);
    // Fills the record from a config object; absent members keep their defaults, a member of
    // the wrong kind throws ConfigMapError. A null tree leaves the record at its defaults.
    void FromJson(const nlohmann::ordered_json& tree, int symbolId);
};

}  // namespace com::ostrune::fennicrest
