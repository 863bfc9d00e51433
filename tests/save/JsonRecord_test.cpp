/*
 * Checks the conversion of a JSON object into a plain struct whose fields are listed in a macro.
 * Fields are found by key, so their order is free, unknown keys are ignored and absent ones keep
 * the struct's defaults. A value that does not fit raises an error that names its field.
 */
#include "save/JsonRecord.h"

#include <gtest/gtest.h>

namespace com::ostrune::fennicrest {
namespace {

using nlohmann::ordered_json;

// The default count of 4 is not zero, so a kept default can be told from a cleared field.
struct Sample {
    int count = 4;
    double scale = 1;
    bool on = false;
    std::vector<int> ids;
};
FENNICREST_JSON_RECORD(Sample, count, scale, on, ids)

std::string ErrorOf(const std::string& text) {
    // An empty result means that the text was read without a JsonStreamError.
    try {
        ordered_json::parse(text).get<Sample>();
    } catch (const JsonStreamError& e) {
        return e.what();
    }
    return "";
}

TEST(JsonRecord, ReadsMembersByKeyAndKeepsDefaultsForAbsentOnes) {
    Sample s = ordered_json::parse(R"({"ids":[3,-2],"on":true,"other":1})").get<Sample>();
    EXPECT_EQ(s.count, 4);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.ids, (std::vector<int>{3, -2}));
    // A whole number is a fine double.
    EXPECT_EQ(ordered_json::parse(R"({"scale":3})").get<Sample>().scale, 3.0);
}

TEST(JsonRecord, RefusesValuesThatDoNotConvertAndNamesTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // 2147483648 and -2147483649 lie one step outside the range of int; the limits themselves are
    // accepted below.
    const Case cases[] = {
        {R"({"count":1e300})", "\"count\""},
        {R"({"count":2147483648})", "\"count\""},
        {R"({"count":-2147483649})", "\"count\""},
        {R"({"count":1.5})", "\"count\""},
        {R"({"count":"7"})", "\"count\""},
        {R"({"ids":[1,1e300]})", "\"ids\""},
        {R"({"ids":5})", "\"ids\""},
        {R"({"on":1})", "\"on\""},
        {R"({"scale":"NaN"})", "\"scale\""},
    };
    for (const auto& c : cases) {
        std::string error = ErrorOf(c.text);
        EXPECT_NE(error.find(c.field), std::string::npos) << c.text << ": " << error;
    }
    EXPECT_EQ(ordered_json::parse(R"({"count":2147483647})").get<Sample>().count, 2147483647);
    EXPECT_EQ(ordered_json::parse(R"({"count":-2147483648})").get<Sample>().count, INT32_MIN);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
