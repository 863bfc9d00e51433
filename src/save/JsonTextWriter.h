#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace com::ostrune::fennicrest {

// Compact JSON text writer appending to a buffer owned by the caller. It keeps track of the
// open containers so that a misplaced name or value fails at once instead of producing a save
// that cannot be read back.
class JsonTextWriter {
  public:
    explicit JsonTextWriter(std::string& out) : _out(out) {}

    void WriteStartObject();
    void WriteEndObject();
    void WriteStartArray();
    void WriteEndArray();
    void WritePropertyName(std::string_view name);
    void WriteInteger(int64_t v);
    void WriteUnsigned(uint64_t v);
    void WriteDouble(double v);
    void WriteBool(bool v);
    void WriteString(std::string_view v);
    void WriteNull();
    // A whole tree, numbers by the same rules as the scalar writes.
    void WriteValue(const nlohmann::ordered_json& v);

    // Depth of open containers; 0 once the top-level value is complete.
    size_t Depth() const { return _open.size(); }

    // General form with at most 15 significant digits, ".0" appended to whole numbers so that
    // the text reads back as a floating value. Non-finite values have no JSON number form and
    // come out as the strings "NaN", "Infinity" and "-Infinity" (FormatDouble gives them
    // unquoted).
    static std::string FormatDouble(double v);
    // The quoted, escaped JSON string. Invalid UTF-8 becomes U+FFFD: the parser refuses it.
    static std::string QuoteString(std::string_view v);
    // Appends the quoted string to out, without a temporary when nothing needs escaping.
    static void AppendQuoted(std::string& out, std::string_view v);
    // One complete value written earlier by another writer, inserted as it is.
    void WriteRawValue(std::string_view json) { WriteRaw(json); }

  private:
    struct Container {
        bool IsObject;
        bool Empty;
    };

    void BeforeValue();
    void WriteRaw(std::string_view text);

    std::string& _out;
    std::vector<Container> _open;
    bool _afterName = false;
    bool _topLevelDone = false;
};

}  // namespace com::ostrune::fennicrest
