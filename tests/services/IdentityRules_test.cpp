/*
 * These tests pin the identity rules by feeding tables of names, ID numbers and dates to
 * IdentityRules and comparing the answers with fixed verdicts. The first table drives the whole
 * check through Verify, with a fixed date in place of the clock. The second drives the name rule
 * alone, and the plain tests cover the check character, the age, ISO date parsing and the answer
 * words. Each table row carries a label that is printed on failure, so a broken rule can be found
 * by its row.
 */
#include "services/IdentityRules.h"

#include <gtest/gtest.h>

#include <string>

namespace com::ostrune::fennicrest {
namespace {

// Verify takes the date as an argument, so the rows close to a birthday give the same verdict on
// whatever day the tests run. The birth dates in the table are chosen around this one, so changing
// it means reworking those rows.
constexpr CalendarDate Today{2026, 5, 23};

struct IdentityCase {
    const char* what;
    std::string name;
    std::string idCard;
    IdentityVerdict expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IdentityCase. It prints the row's label as the parameter's value.
void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.what;
}

class IdentityVerdicts : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityVerdicts, AnswerAsTheServiceWould) {
    const auto& c = GetParam();
    EXPECT_EQ(IdentityRules::Verify(c.name, c.idCard, Today), c.expected) << c.what;
}

const std::string Zhang = "张三";

// Characters 7 to 14 of a number are the birth date: 110101199003071233 holds 19900307. The rows
// expecting BadBirthDate end in the check character that matches their first 17 digits, so only
// the date can be at fault; a new row needs the same care. The last row has both a bad name and a
// bad number and expects BadName, which fixes the order of those two checks.
INSTANTIATE_TEST_SUITE_P(
    Table, IdentityVerdicts,
    ::testing::Values(
        IdentityCase{"valid adult", Zhang, "110101199003071233", IdentityVerdict::Adult},
        IdentityCase{"check character X", Zhang, "11010120000229123X", IdentityVerdict::Adult},
        IdentityCase{"under 18 on the date", Zhang, "110101201006151239",
                     IdentityVerdict::UnderAge},
        IdentityCase{"turns 18 today", Zhang, "110101200805231230", IdentityVerdict::Adult},
        IdentityCase{"turns 18 tomorrow", Zhang, "110101200805241236", IdentityVerdict::UnderAge},
        IdentityCase{"born today", Zhang, "110101202605231235", IdentityVerdict::UnderAge},
        IdentityCase{"bad check character", Zhang, "110101199003071234",
                     IdentityVerdict::BadIdCheck},
        IdentityCase{"lower-case x", Zhang, "11010120000229123x", IdentityVerdict::BadIdFormat},
        IdentityCase{"17 characters", Zhang, "11010119900307123", IdentityVerdict::BadIdFormat},
        IdentityCase{"19 characters", Zhang, "1101011990030712334", IdentityVerdict::BadIdFormat},
        IdentityCase{"letter inside", Zhang, "11010119900A071233", IdentityVerdict::BadIdFormat},
        IdentityCase{"X not last", Zhang, "1101011990030712X3", IdentityVerdict::BadIdFormat},
        IdentityCase{"empty number", Zhang, "", IdentityVerdict::BadIdFormat},
        IdentityCase{"Feb 30", Zhang, "110101200102301239", IdentityVerdict::BadBirthDate},
        IdentityCase{"Feb 29 of a common year", Zhang, "110101200102291237",
                     IdentityVerdict::BadBirthDate},
        IdentityCase{"month 13", Zhang, "110101199013071237", IdentityVerdict::BadBirthDate},
        IdentityCase{"future date", Zhang, "110101203001011236", IdentityVerdict::BadBirthDate},
        IdentityCase{"tomorrow", Zhang, "110101202605241230", IdentityVerdict::BadBirthDate},
        IdentityCase{"middle dot name", "买买提·艾力", "110101199003071233",
                     IdentityVerdict::Adult},
        IdentityCase{"ASCII name", "Zhang San", "110101199003071233", IdentityVerdict::BadName},
        IdentityCase{"name checked first", "Z", "bad", IdentityVerdict::BadName}));

struct NameCase {
    const char* what;
    std::string name;
    bool valid;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class NameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRules, AcceptOnlyChineseNamesOfTwoToTwentyCharacters) {
    EXPECT_EQ(IdentityRules::IsValidName(GetParam().name), GetParam().valid) << GetParam().what;
}

std::string Repeat(const std::string& ch, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += ch;
    return s;
}

// Length counts characters, not bytes: twenty times "王" is 60 bytes of UTF-8 and still valid. The
// extension B row is one character of four bytes. The last two rows are malformed UTF-8: a
// three-byte sequence that stops after two, and a two-byte form of a character that fits in one.
INSTANTIATE_TEST_SUITE_P(
    Table, NameRules,
    ::testing::Values(
        NameCase{"two characters", "张三", true}, NameCase{"one character", "张", false},
        NameCase{"twenty characters", Repeat("王", 20), true},
        NameCase{"twenty-one characters", Repeat("王", 21), false}, NameCase{"empty", "", false},
        NameCase{"dot inside", "阿依·古丽", true}, NameCase{"dot first", "·古丽", false},
        NameCase{"dot last", "古丽·", false}, NameCase{"two dots together", "阿依··古丽", false},
        NameCase{"ASCII letters", "Li", false}, NameCase{"Chinese with a space", "张 三", false},
        NameCase{"Chinese with a digit", "张3", false},
        NameCase{"full-width letter", "张Ａ", false},
        NameCase{"extension B character", "张\xF0\xA0\x80\x80", true},
        NameCase{"cut UTF-8 sequence", "张\xE4\xB8", false},
        NameCase{"overlong encoding", "张\xC0\xAF", false}));

// The first 17 digits are weighted and summed, and the sum modulo 11 picks the character. For the
// three bodies the sums are 174, 134 and 140, with remainders 9, 2 and 8, which stand for '3', 'X'
// and '4'.
TEST(IdentityRules, CheckCharacterFollowsMod11_2) {
    EXPECT_EQ(IdentityRules::CheckCharacter("11010119900307123"), '3');
    EXPECT_EQ(IdentityRules::CheckCharacter("11010120000229123"), 'X');
    EXPECT_EQ(IdentityRules::CheckCharacter("11010120080524001"), '4');
}

TEST(IdentityRules, AgeCountsTheBirthdayAsTheNewYear) {
    EXPECT_EQ(IdentityRules::AgeOn({2008, 5, 23}, {2026, 5, 23}), 18);
    EXPECT_EQ(IdentityRules::AgeOn({2008, 5, 24}, {2026, 5, 23}), 17);
    // Someone born on 29 February is still 17 on 28 February of a common year and turns 18 on 1
    // March.
    EXPECT_EQ(IdentityRules::AgeOn({2008, 2, 29}, {2026, 2, 28}), 17);
    EXPECT_EQ(IdentityRules::AgeOn({2008, 2, 29}, {2026, 3, 1}), 18);
}

TEST(IdentityRules, ParsesOnlyRealIsoDates) {
    CalendarDate date;
    ASSERT_TRUE(IdentityRules::ParseIsoDate("2024-02-29", date));
    EXPECT_EQ(date, (CalendarDate{2024, 2, 29}));
    // Month and day need two digits each, so "2024-2-29" is refused although the date exists.
    for (const char* bad :
         {"2023-02-29", "2024-2-29", "2024/02/29", "2024-13-01", "", "abcd-ef-gh"}) {
        EXPECT_FALSE(IdentityRules::ParseIsoDate(bad, date)) << bad;
    }
}

TEST(IdentityRules, NoErrorWordReadsAsAnAcceptance) {
    // The game looks for "OK" and "UNDER_AGE" anywhere in the answer.
    for (auto verdict : {IdentityVerdict::BadName, IdentityVerdict::BadIdFormat,
                         IdentityVerdict::BadBirthDate, IdentityVerdict::BadIdCheck}) {
        // The search matches inside longer words, so even an answer containing "TOKEN" would fail
        // here. Keep this in mind when wording a new error.
        std::string word = IdentityRules::AnswerWord(verdict);
        EXPECT_EQ(word.find("OK"), std::string::npos) << word;
        EXPECT_EQ(word.find("UNDER_AGE"), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest
