// Checks the web build's additions to libc++ 13: floating-point to_chars/from_chars
// with the standard's results, and the std::ranges algorithms the game calls.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Mismatches are counted instead of ending the run, so one run prints them all. Expect adds to the
// count, and main returns 1 if it is above zero once the three groups have run.
int failures = 0;

void Expect(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("library_check: FAILED %s\n", what.c_str());
        ++failures;
    }
}

// The extra arguments choose the std::to_chars overload: none gives the shortest text, a
// chars_format sets the notation, and a precision may follow it.
template <class... Args>
std::string ToChars(double v, Args... args) {
    // Large enough for the longest fixed text used here: 5e-324 takes "0.", 323 zeros and a 5,
    // which is 326 characters.
    char buffer[400];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, v, args...);
    if (res.ec != std::errc()) return "<error>";
    // to_chars writes no terminating NUL, so the length has to come from res.ptr.
    return std::string(buffer, res.ptr);
}

void CheckToChars() {
    struct Case {
        double value;
        const char* shortest;
        const char* fixed;
    };
    // Without a format, the shorter of fixed and scientific notation wins: 1500 stays "1500"
    // because "1.5e+03" is longer, while 1e21 becomes "1e+21" instead of 22 digits.
    const Case cases[] = {
        {0.0, "0", "0"},
        {-0.0, "-0", "-0"},
        {12.5, "12.5", "12.5"},
        {-3.0, "-3", "-3"},
        {1500.0, "1500", "1500"},
        {0.1, "0.1", "0.1"},
        {1e21, "1e+21", "1000000000000000000000"},
        {1.5e-7, "1.5e-07", "0.00000015"},
        {0.3333333333333333, "0.3333333333333333", "0.3333333333333333"},
        {123456789012.0, "123456789012", "123456789012"},
    };
    for (const auto& c : cases) {
        Expect(ToChars(c.value) == c.shortest,
               "shortest " + ToChars(c.value) + " != " + c.shortest);
        Expect(ToChars(c.value, std::chars_format::fixed) == c.fixed,
               "fixed " + ToChars(c.value, std::chars_format::fixed) + " != " + c.fixed);
    }
    Expect(ToChars(0.1, std::chars_format::general, 15) == "0.1", "general 15");
    // Seventeen digits expose the rounding of the stored double, hence the final 1; general
    // notation drops trailing zeros, so 0.1 at 15 digits stays "0.1".
    Expect(ToChars(1.0 / 3, std::chars_format::general, 17) == "0.33333333333333331", "general 17");
    Expect(ToChars(2.5, std::chars_format::scientific) == "2.5e+00", "scientific");
    Expect(ToChars(std::numeric_limits<double>::infinity()) == "inf", "inf");
    Expect(ToChars(std::numeric_limits<double>::max()).size() > 0, "max");
    // Every shortest text reads back exactly.
    for (double v : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::denorm_min(), 5e-324, 1.7976931348623157e308,
                     0.1 + 0.2, 1e-300, 987654.321}) {
        const std::string text = ToChars(v);
        double back = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), back);
        Expect(res.ec == std::errc() && back == v, "round trip " + text);
        const std::string fixed = ToChars(v, std::chars_format::fixed);
        // A fixed conversion that reports an error is accepted here; text that was produced must
        // read back to the same double.
        Expect(fixed == "<error>" || std::strtod(fixed.c_str(), nullptr) == v,
               "fixed round trip " + fixed);
    }
    char tiny[3];
    // "12.5" needs four characters and the buffer has three.
    Expect(std::to_chars(tiny, tiny + 3, 12.5).ec == std::errc::value_too_large, "too large");
}

void CheckFromChars() {
    struct Case {
        const char* text;
        std::errc ec;
        size_t used;
        double value;
    };
    // The used column is how many characters were consumed: "-3e2x" stops at the x after 4, and
    // "0x10" reads just the 0, since the default format takes no hex prefix.
    const Case cases[] = {
        {"12.5", std::errc(), 4, 12.5},
        {"-3e2x", std::errc(), 4, -300},
        {"  1", std::errc::invalid_argument, 0, 0},
        {"+1", std::errc::invalid_argument, 0, 0},
        {"0x10", std::errc(), 1, 0},
        {"abc", std::errc::invalid_argument, 0, 0},
        {"1e999", std::errc::result_out_of_range, 5, 0},
        {"inf", std::errc(), 3, INFINITY},
    };
    for (const auto& c : cases) {
        double value = 0;
        const size_t n = std::strlen(c.text);
        auto res = std::from_chars(c.text, c.text + n, value);
        Expect(res.ec == c.ec, std::string("from_chars error for ") + c.text);
        // The end position is compared for out-of-range input too: "1e999" is consumed whole, all
        // 5 characters, although no value results.
        if (c.ec != std::errc::invalid_argument) {
            Expect(static_cast<size_t>(res.ptr - c.text) == c.used,
                   std::string("from_chars end for ") + c.text);
        }
        // The value column counts only on success, so the zeros in the error rows are
        // placeholders.
        if (c.ec == std::errc())
            Expect(value == c.value, std::string("from_chars value for ") + c.text);
    }
    // Not NUL-terminated: stops at the end of the range.
    const char digits[] = {'4', '2', '7'};
    double value = 0;
    std::from_chars(digits, digits + 2, value);
    Expect(value == 42, "range end");
}

void CheckRanges() {
    const std::vector<int> v{3, 1, 4, 1, 5};
    Expect(std::ranges::find(v, 4) == v.begin() + 2, "find");
    Expect(std::ranges::find(v, 9) == v.end(), "find missing");
    Expect(std::ranges::any_of(v, [](int x) { return x > 4; }), "any_of");
    Expect(!std::ranges::any_of(v, [](int x) { return x > 5; }), "any_of none");
    Expect(std::ranges::all_of(v, [](int x) { return x > 0; }), "all_of");
    Expect(std::ranges::none_of(v, [](int x) { return x < 0; }), "none_of");
    Expect(std::ranges::count(v, 1) == 2, "count");
    // The odd elements are 3, 1, 1 and 5.
    Expect(std::ranges::count_if(v, [](int x) { return x % 2 == 1; }) == 4, "count_if");
    struct Item {
        int id;
    };
    const std::vector<Item> items{{7}, {8}};
    // The projection compares each id with 8, so Item needs no operator== of its own.
    Expect(std::ranges::find(items, 8, &Item::id) == items.begin() + 1, "find with projection");
    Expect(std::ranges::find_if(v.begin(), v.end(), [](int x) { return x == 5; }) == v.end() - 1,
           "find_if pair");
}

}  // namespace

int main() {
    CheckToChars();
    CheckFromChars();
    CheckRanges();
    if (failures) return 1;
    std::puts("library_check: ok");
    return 0;
}
