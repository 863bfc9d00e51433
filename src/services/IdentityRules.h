#pragma once
#include <string>
#include <string_view>

// The real-name rules of the identity-verification service: a Chinese name and a resident
// identity-card number (18 characters, birth date inside, ISO 7064 MOD 11-2 check character).
// Standard library only, so the service links it without the game.

namespace com::ostrune::fennicrest {

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

enum class IdentityVerdict {
    Adult,         // "OK"
    UnderAge,      // "UNDER_AGE"
    BadName,       // "BAD_NAME"
    BadIdFormat,   // "BAD_ID_FORMAT"
    BadBirthDate,  // "BAD_BIRTH_DATE"
    BadIdCheck,    // "BAD_ID_CHECK"
};

class IdentityRules {
  public:
    static constexpr int AdultAge = 18;
    static constexpr int NameMinChars = 2;
    static constexpr int NameMaxChars = 20;

    // 2 to 20 Chinese characters; a middle dot (U+00B7) may join parts, never first or last.
    static bool IsValidName(std::string_view utf8);
    // 17 digits then a digit or an upper-case X.
    static bool HasIdFormat(std::string_view idCard);
    // The ISO 7064 MOD 11-2 check character of the first 17 digits.
    static char CheckCharacter(std::string_view first17);
    static bool IsRealDate(const CalendarDate& date);
    // Full years from `birth` to `today`; the birthday itself counts as the new year.
    static int AgeOn(const CalendarDate& birth, const CalendarDate& today);
    // Parses "YYYY-MM-DD" (a real day); false otherwise.
    static bool ParseIsoDate(std::string_view text, CalendarDate& date);

    // The whole check, in the order the service answers: name, format, birth date, check.
    static IdentityVerdict Verify(std::string_view name, std::string_view idCard,
                                  const CalendarDate& today);
    // The service's answer word for a verdict.
    static const char* AnswerWord(IdentityVerdict verdict);
};

}  // namespace com::ostrune::fennicrest
