/*
 * Turns each named save into calls on the text writer, the name first and then its value, object
 * or array, and leaves commas, colons and nesting checks to that writer, so the order of calls is
 * the order of the text.
 */
#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest {

void JsonStreamWriter::BeginObject() {
    _js.WriteStartObject();
}

void JsonStreamWriter::EndObject() {
    _js.WriteEndObject();
}

void JsonStreamWriter::Property(const char* name, int v) {
    Name(name);
    _js.WriteInteger(v);
}

void JsonStreamWriter::Property(const char* name, double v) {
    Name(name);
    _js.WriteDouble(v);
}

void JsonStreamWriter::Property(const char* name, bool v) {
    Name(name);
    _js.WriteBool(v);
}

void JsonStreamWriter::Property(const char* name, int64_t v) {
    Name(name);
    _js.WriteInteger(v);
}

void JsonStreamWriter::Property(const char* name, const std::string& v) {
    Name(name);
    _js.WriteString(v);
}

void JsonStreamWriter::Property(const char* name, const char* v) {
    Name(name);
    // A null pointer is saved as JSON null, distinct from an empty string.
    if (v) {
        _js.WriteString(v);
    } else {
        _js.WriteNull();
    }
}

void JsonStreamWriter::Property(const char* name, IJsonSerializer& v) {
    Name(name);
    _js.WriteStartObject();
    // OnSave receives this same writer and adds its members between the two braces, so it must
    // close each container it opens before it returns; otherwise the next call would meet the
    // wrong container.
    v.OnSave(*this);
    _js.WriteEndObject();
}

void JsonStreamWriter::ObjectProperty(const char* name, const nlohmann::ordered_json& o) {
    Name(name);
    _js.WriteValue(o);
}

void JsonStreamWriter::Array(const char* name, const std::vector<int>& list) {
    Name(name);
    _js.WriteStartArray();
    for (int v : list) _js.WriteInteger(v);
    _js.WriteEndArray();
}

void JsonStreamWriter::Array(const char* name, const std::vector<std::string>& list) {
    Name(name);
    _js.WriteStartArray();
    for (const auto& v : list) _js.WriteString(v);
    _js.WriteEndArray();
}

}  // namespace com::ostrune::fennicrest
