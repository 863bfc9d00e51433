/*
 * Checks which numbers the command-line validators accept and what they say about the rest.
 * Refusal runs one value through a real CLI11 parse and returns the error as a string, with an
 * empty string for an accepted value. Both tests walk a table of inputs and compare that string,
 * looking only for a part of the message when a refusal is expected.
 */
#include "app/CliChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace com::ostrune::fennicrest {
namespace {

// Parses "--x VALUE" against one number check; answers the error, empty when accepted.
std::string Refusal(const CLI::Validator& check, const std::string& value) {
    // A new app for each call, so no parsed option carries over to the next value.
    CLI::App app;
    double x = 0;
    app.add_option("--x", x)->check(check);
    std::vector<std::string> args{value, "--x"};  // CLI11 reads the vector from its back
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    return {};
}

TEST(CliChecks, NumberChecksTakeFiniteNumbersInTheirRangeAndNameWhatIsWrong) {
    struct Case {
        std::string value;
        std::string positive;     // a part of Positive's refusal, empty when it accepts
        std::string notNegative;  // the same for NotNegative
    };
    const Case cases[] = {
        {"3", "", ""},
        {"0.5", "", ""},
        {"0", "it must be above 0", ""},
        {"-1", "it must be above 0", "it must be 0 or more"},
        {"abc", "is not a number", "is not a number"},
        {"inf", "is not a finite number", "is not a finite number"},
        {"-inf", "is not a finite number", "is not a finite number"},
        {"nan", "is not a finite number", "is not a finite number"},
    };
    for (const auto& c : cases) {
        // Each row runs against both checks, which shows where they differ: "0" is refused by
        // Positive and accepted by NotNegative.
        for (const auto& [check, says] :
             {std::pair{Positive(), c.positive}, std::pair{NotNegative(), c.notNegative}}) {
            const std::string refusal = Refusal(check, c.value);
            if (says.empty())
                EXPECT_EQ(refusal, "") << c.value;
            else
                EXPECT_NE(refusal.find(says), std::string::npos) << c.value << ": " << refusal;
        }
    }
}

TEST(CliChecks, SeedsAreWholeNumbersThatFitSixtyFourBits) {
    struct Case {
        std::string value;
        bool taken;
    };
    // 18446744073709551615 is the largest 64-bit value, and one more must be refused, not wrapped
    // round to 0. In the same way "-1" must not turn into that largest value. "1e3" is refused
    // although it stands for a whole number: only plain digits pass here.
    const Case cases[] = {
        {"0", true},
        {"18446744073709551615", true},
        {"18446744073709551616", false},
        {"-1", false},
        {"1e3", false},
        {"12abc", false},
        {"+5", false},
        {"", false},
        {"99999999999999999999999", false},
    };
    for (const auto& c : cases) {
        const std::string refusal = Refusal(SeedNumber(), c.value);
        if (c.taken)
            EXPECT_EQ(refusal, "") << c.value;
        else
            EXPECT_NE(refusal.find("is not a seed"), std::string::npos)
                << c.value << ": " << refusal;
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest
