/*
 * Converts single JSON values without the library's silent conversions. Each overload checks the
 * stored kind first, and Refuse throws an error with the field and the start of its value; the
 * target is assigned only once the checks pass.
 */
#include "save/JsonRecord.h"

#include <utility>

namespace com::ostrune::fennicrest {

namespace {
[[noreturn]] void Refuse(const nlohmann::ordered_json& v, const char* field, const char* want) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    throw JsonStreamError(std::string("invalid cast: \"") + field + "\" holds " + text + ", not " +
                          want);
}
}  // namespace

void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, int& out) {
    // Unsigned values are compared before any signed read: 18446744073709551615 fetched as int64_t
    // would become -1 and pass the range test below.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            Refuse(v, field, "a 32-bit integer");
        out = static_cast<int>(v.get<uint64_t>());
        return;
    }
    // Floats stop here, even whole ones such as 3.0.
    if (!v.is_number_integer()) Refuse(v, field, "an integer");
    int64_t raw = v.get<int64_t>();
    if (!std::in_range<int>(raw)) Refuse(v, field, "a 32-bit integer");
    out = static_cast<int>(raw);
}

void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, double& out) {
    if (!v.is_number()) Refuse(v, field, "a number");
    out = v.get<double>();
}

void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, bool& out) {
    if (!v.is_boolean()) Refuse(v, field, "true or false");
    out = v.get<bool>();
}

void JsonStrictGet(const nlohmann::ordered_json& v, const char* field, std::string& out) {
    if (!v.is_string()) Refuse(v, field, "a string");
    out = v.get<std::string>();
}

}  // namespace com::ostrune::fennicrest
