#include "engine/builtins/date/date_parser.h"

#include "engine/builtins/date/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lumox::date {
namespace {

constexpr double kHour = 3600000;
constexpr double kMinute = 60000;
constexpr double kChristmas1995 = 819849600000; // 1995-12-25 00:00 UTC

// A UTC time value from its fields (the calendar has tests of its own).
double Utc(double y, double m, double d, double h = 0, double mi = 0, double s = 0) {
    return MakeDate(MakeDay(y, m, d), MakeTime(h, mi, s, 0));
}

struct Case {
    std::string text;
    std::optional<double> expected; // nothing: does not parse
    double tza = 0;
};

const Case kCases[] = {
    // Full forms, with and without zones.
    {"Mon, 25 Dec 1995 13:30:00 GMT", 819898200000},
    {"Mon, 25 Dec 1995 13:30:00 GMT", 819898200000, 5 * kHour}, // a zone makes TZA irrelevant
    {"12/25/1995", kChristmas1995 + 5 * kHour, 5 * kHour},      // local midnight
    {"12/25/1995", kChristmas1995 - 5.5 * kHour, -5.5 * kHour},
    {"Dec 25, 1995", kChristmas1995},
    {"1995/12/25", kChristmas1995},
    {"25 December 1995 13:30 EST", kChristmas1995 + 13.5 * kHour + 5 * kHour},
    {"25 Dec 1995 13:30 PDT", kChristmas1995 + 13.5 * kHour + 7 * kHour},
    {"25 Dec 1995 13:30 UT", kChristmas1995 + 13.5 * kHour},
    {"25 Dec 1995 13:30 EST PST", kChristmas1995 + 13.5 * kHour + 8 * kHour}, // the last name wins
    {"Tue Dec 25 1995 13:30:00 GMT+0100 (CET)", kChristmas1995 + 12.5 * kHour},
    {"Dec 25 1995 13:30 GMT+0530", kChristmas1995 + 8 * kHour},
    {"Dec 25 1995 13:30 GMT+4:30", kChristmas1995 + 9 * kHour},
    {"Dec 25 1995 13:30 GMT-3:30", kChristmas1995 + 17 * kHour},
    {"Dec 25 1995 13:30 GMT-3", kChristmas1995 + 16.5 * kHour},
    {"Dec 25 1995 13:30 +2", kChristmas1995 + 11.5 * kHour},
    {"Dec 25 1995 -5", kChristmas1995 + 5 * kHour},
    {"Dec 25 1995 13:30:45", kChristmas1995 + 13.5 * kHour + 45000},
    {"Dec 25 1995 13:30 45", kChristmas1995 + 13.5 * kHour + 45000},
    {"Dec\t25\n1995,,", kChristmas1995},
    // Two-digit years, "/" forms, am and pm.
    {"12/25/95", kChristmas1995},
    {"1/2/3", Utc(1903, 0, 2)},
    {"Jan 1 70", 0},
    {"12/25/1995 10:30 pm", kChristmas1995 + 22.5 * kHour},
    {"12/25/1995 12:30 am", kChristmas1995 + 0.5 * kHour},
    {"12/25/1995 12:30 PM", kChristmas1995 + 12.5 * kHour},
    {"12/25/1995 0:30 am", kChristmas1995 + 0.5 * kHour},
    // Keyword prefixes match from the end of the table.
    {"Mar 1 2000", Utc(2000, 2, 1)},
    {"ma 1 2000", Utc(2000, 4, 1)},
    {"Ju 1 2000", Utc(2000, 6, 1)},
    {"SEPT 1 2000", Utc(2000, 8, 1)},
    {"Sat Mar 4 2000", Utc(2000, 2, 4)},
    {"Th, Dec 25 1995", kChristmas1995},
    // No field checks: days and hours carry over.
    {"Feb 30 2000", Utc(2000, 2, 1)},
    {"Dec 25 1995 25:00", kChristmas1995 + 25 * kHour},
    // Comments nest; an open one runs to the end.
    {"Dec 25 (a comment (nested) here) 1995", kChristmas1995},
    {"Dec 25 1995 (unterminated", kChristmas1995},
    {"(Dec 26) Dec 25 1995", kChristmas1995},
    // Failures.
    {"", std::nullopt},
    {"nonsense", std::nullopt},
    {"1995-12-25", std::nullopt}, // "-12" is an offset, "-25" a second one
    {"Dec 25", std::nullopt},
    {"1995", std::nullopt},
    {"12/25/1995 13:30 pm", std::nullopt},
    {"12/25/1995 pm", std::nullopt},
    {"Dec 25 1995 a", std::nullopt},
    {"Dec 25 1995 xyz", std::nullopt},
    {"Dec Jan 1 2000", std::nullopt},
    {"12/25 Dec 1995", std::nullopt},
    {"1995 1996 Dec 1", std::nullopt},
    {"Dec 25 1995 )", std::nullopt},
    {"Dec 25 1995 13:30:00:00", std::nullopt},
    {"1/2/3/4", std::nullopt},
    {"Dec 25 1995 19", std::nullopt},
    {"Dec 25 1995 - 5", std::nullopt},
    {"Dec 25 1995 +0100 -0200", std::nullopt},
    {"25 Dec 1995 13:30z", std::nullopt},
    {"Dec 25 1995x", std::nullopt},
    {"Dec 25 1995 13:30:00+0100", std::nullopt},
    {"Dec 25 1995 \xE9t\xE9", std::nullopt},
    {"Jan 1 69", std::nullopt},
    {"Dec 25 1995 ;", std::nullopt},
    {"Dec 99 1995", std::nullopt},        // 99 is a year, then 1995 a second one
    {"Dec 25 1995 75:00", std::nullopt},  // so is 75 before a ":"
    {std::string("Dec 25\0 1995", 12), kChristmas1995}, // NUL is below 0x21: a separator
};

TEST(DateParser, Table) {
    for (const auto& c : kCases) {
        const auto parsed = ParseDateText(c.text, c.tza);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected) << '"' << c.text << '"';
        }
    }
}

TEST(DateParser, HugeNumbersParseToValuesOutsideTheRange) {
    // Only a year or a signed offset can be that large: any other number from 70 up is a year.
    for (const char* text : {"Dec 25 99999999999999999999999999", "Dec 25 1995 GMT+99999999999999999999",
                             "Dec 25 1995 -99999999999999999999"}) {
        const auto parsed = ParseDateText(text, 0);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_FALSE(IsValidTimeValue(*parsed)) << text;
    }
}

TEST(DateParser, LongAndOddInputEndsQuickly) {
    std::string text(100000, '(');
    EXPECT_FALSE(ParseDateText(text, 0).has_value());
    text.assign(100000, ' ');
    EXPECT_FALSE(ParseDateText(text, 0).has_value());
    text.assign(100000, '7');
    EXPECT_FALSE(ParseDateText(text, 0).has_value()); // a year and nothing else
    text = "Dec 25 1995 " + std::string(100000, 'a');
    EXPECT_FALSE(ParseDateText(text, 0).has_value());
}

} // namespace
} // namespace lumox::date
