#pragma once
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace com::ostrune::fennicrest {

// Number checks for the command lines that say what they take in plain words: CLI11's own
// PositiveNumber answers a 0 with "not in range 0.000000 to 1797693134862…".
template <class Holds>
CLI::Validator NumberCheck(Holds holds, const std::string& words, const std::string& name) {
    return CLI::Validator(
        [holds, words](std::string& input) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(input, value)) return "'" + input + "' is not a number";
            // An infinite time scale turned the window's frame times into NaN and it hung.
            if (!std::isfinite(value)) return "'" + input + "' is not a finite number";
            if (!holds(value)) return input + " is out of range: it must be " + words;
            return {};
        },
        name);
}

// Counts of at least 1, and scales such as 0.5.
inline CLI::Validator Positive() {
    return NumberCheck([](double v) { return v > 0; }, "above 0", "POSITIVE");
}
inline CLI::Validator NotNegative() {
    return NumberCheck([](double v) { return v >= 0; }, "0 or more", "NONNEGATIVE");
}

// A seed in decimal digits: the parser took "-1" and numbers past 2^64 - 1 both for
// 18446744073709551615 without a word.
inline CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& input) -> std::string {
            uint64_t value = 0;
            const char* end = input.data() + input.size();
            auto [stop, error] = std::from_chars(input.data(), end, value);
            if (input.empty() || error != std::errc() || stop != end)
                return "'" + input + "' is not a seed: it must be a whole number from 0 to " +
                       std::to_string(UINT64_MAX);
            return {};
        },
        "SEED");
}

// A folder the program writes into, made when missing: a file in its place is refused at the
// start rather than failing at every write.
inline CLI::Validator FolderToWrite() {
    return CLI::Validator(
        [](std::string& input) -> std::string {
            std::error_code error;
            const auto status = std::filesystem::status(input, error);
            if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
                return input + " is not a folder";
            return {};
        },
        "FOLDER");
}

}  // namespace com::ostrune::fennicrest
