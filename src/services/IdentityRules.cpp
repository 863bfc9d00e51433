/*
 * Checks a name and an 18-character identity number entirely from their own text, then sorts the
 * holder by age. Verify runs the checks in turn, and its first failure becomes the verdict, which
 * AnswerWord turns into a fixed word. Nothing is stored between calls, and the caller supplies
 * today's date.
 */
#include "services/IdentityRules.h"

#include <array>
#include <charconv>
#include <optional>

namespace com::ostrune::fennicrest {

namespace {

constexpr char32_t MiddleDot = 0x00B7;

// Decodes one UTF-8 code point at `pos`, refusing overlong and surrogate forms.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra;
    char32_t cp;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // The last byte needed sits at pos + extra; a sequence cut short by the end of the text is
    // refused before anything is read past it.
    if (pos + extra >= text.size()) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        // Each following byte adds six bits: C2 B7 gives 2, then 2 * 64 + 0x37 = 0xB7, the middle
        // dot.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Indexed by the number of following bytes. C0 80 decodes to 0, below the two-byte minimum of
    // 0x80, so it is refused as overlong.
    static constexpr char32_t MinForLength[] = {0, 0x80, 0x800, 0x10000};
    if (cp < MinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += extra + 1;
    return cp;
}

bool IsChineseCharacter(char32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF)        // unified ideographs
           || (cp >= 0x3400 && cp <= 0x4DBF)     // extension A
           || (cp >= 0xF900 && cp <= 0xFAFF)     // compatibility ideographs
           || (cp >= 0x20000 && cp <= 0x323AF);  // extensions B to H and supplement
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Callers check for digits first and pass at most four, so the value can't overflow.
int Number(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

// Lengths count code points, not bytes, and a dot counts as one too.
bool IdentityRules::IsValidName(std::string_view utf8) {
    int count = 0;
    bool lastWasDot = false;
    for (size_t pos = 0; pos < utf8.size();) {
        auto cp = NextCodePoint(utf8, pos);
        if (!cp) return false;
        const bool dot = *cp == MiddleDot;
        if (!dot && !IsChineseCharacter(*cp)) return false;
        // A dot joins two parts: never first, never doubled.
        if (dot && (count == 0 || lastWasDot)) return false;
        lastWasDot = dot;
        if (++count > NameMaxChars) return false;
    }
    // The loop can't tell that a dot is the last character, so a trailing one is refused here.
    return count >= NameMinChars && !lastWasDot;
}

bool IdentityRules::HasIdFormat(std::string_view idCard) {
    if (idCard.size() != 18) return false;
    for (size_t i = 0; i < 17; ++i) {
        if (!IsDigit(idCard[i])) return false;
    }
    // Only a capital X passes; a lower-case one is a format error.
    return IsDigit(idCard[17]) || idCard[17] == 'X';
}

// Expects digits only, since other characters could make the sum negative and index outside the
// table. Seventeen ones add up to 100, and 100 mod 11 is 1, which gives '0'.
char IdentityRules::CheckCharacter(std::string_view first17) {
    // Weight of position i is 2^(17-i) mod 11.
    static constexpr std::array<int, 17> Weights = {7, 9, 10, 5,  8, 4, 2, 1, 6,
                                                    3, 7, 9,  10, 5, 8, 4, 2};
    static constexpr char Checks[] = "10X98765432";
    int sum = 0;
    for (size_t i = 0; i < Weights.size() && i < first17.size(); ++i) {
        sum += (first17[i] - '0') * Weights[i];
    }
    return Checks[sum % 11];
}

bool IdentityRules::IsRealDate(const CalendarDate& date) {
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1) return false;
    static constexpr int DaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int days = DaysIn[date.month - 1];
    if (date.month == 2 && IsLeapYear(date.year)) days = 29;
    return date.day <= days;
}

int IdentityRules::AgeOn(const CalendarDate& birth, const CalendarDate& today) {
    int age = today.year - birth.year;
    // The birthday hasn't come yet this year. Someone born on 29 February 2004 is still 17 on 28
    // February 2022 and turns 18 on 1 March.
    if (today.month < birth.month || (today.month == birth.month && today.day < birth.day)) {
        --age;
    }
    return age;
}

// Takes exactly YYYY-MM-DD; `date` is written only on success, so a failed parse leaves the
// caller's value alone.
bool IdentityRules::ParseIsoDate(std::string_view text, CalendarDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!IsDigit(text[i])) return false;
    }
    CalendarDate parsed{Number(text.substr(0, 4)), Number(text.substr(5, 2)),
                        Number(text.substr(8, 2))};
    if (!IsRealDate(parsed)) return false;
    date = parsed;
    return true;
}

IdentityVerdict IdentityRules::Verify(std::string_view name, std::string_view idCard,
                                      const CalendarDate& today) {
    if (!IsValidName(name)) return IdentityVerdict::BadName;
    // Must come before the cuts below, which rely on 18 characters and on digits in the date.
    if (!HasIdFormat(idCard)) return IdentityVerdict::BadIdFormat;
    const CalendarDate birth{Number(idCard.substr(6, 4)), Number(idCard.substr(10, 2)),
                             Number(idCard.substr(12, 2))};
    // A birth date equal to today passes and gives age 0.
    if (!IsRealDate(birth) || birth > today) return IdentityVerdict::BadBirthDate;
    if (CheckCharacter(idCard.substr(0, 17)) != idCard[17]) return IdentityVerdict::BadIdCheck;
    return AgeOn(birth, today) >= AdultAge ? IdentityVerdict::Adult : IdentityVerdict::UnderAge;
}

const char* IdentityRules::AnswerWord(IdentityVerdict verdict) {
    switch (verdict) {
        case IdentityVerdict::Adult:
            return "OK";
        case IdentityVerdict::UnderAge:
            return "UNDER_AGE";
        case IdentityVerdict::BadName:
            return "BAD_NAME";
        case IdentityVerdict::BadIdFormat:
            return "BAD_ID_FORMAT";
        case IdentityVerdict::BadBirthDate:
            return "BAD_BIRTH_DATE";
        case IdentityVerdict::BadIdCheck:
            return "BAD_ID_CHECK";
    }
    // Every case returns, so only a verdict that matches none of them gets here.
    return "BAD_REQUEST";
}

}  // namespace com::ostrune::fennicrest
