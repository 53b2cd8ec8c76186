/*
 * Turns a time value into its printed text, in local time or in UTC. Both printers first turn away
 * a value without usable fields by returning "NaN", then split the time into Fields once and
 * append the pieces to one string. They share the name tables and the clock and year helpers, and
 * differ in field order and in how the zone is shown.
 */
#include "engine/builtins/date/date_text.h"

#include "engine/builtins/date/calendar.h"

#include <cmath>
#include <cstdint>

namespace lumox::date {
namespace {

// value in decimal, zero-padded to at least width digits, with "-" for negatives ("%0*d").
void AppendDecimal(std::string& out, std::int64_t value, int width) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest int64 defined; 20 digits hold any 64-bit
    // magnitude.
    auto magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        out += '-';
    }
    for (int i = count; i < width; ++i) {
        out += '0';
    }
    // The digits were stored lowest first, so they are read back from the end.
    while (count > 0) {
        out += digits[--count];
    }
}

// "%+04d": always a sign, then at least three digits.
void AppendSignedZone(std::string& out, std::int64_t value) {
    out += value < 0 ? '-' : '+';
    AppendDecimal(out, value < 0 ? -value : value, 3);
}

struct Fields {
    std::int64_t year;
    int month, date, weekDay, hours, minutes, seconds;
};

// t must be finite, since casting NaN or infinity to an integer is undefined; both callers check
// first.
Fields FieldsOf(double t) {
    return Fields{static_cast<std::int64_t>(YearFromTime(t)), static_cast<int>(MonthFromTime(t)),
                  static_cast<int>(DateFromTime(t)),          static_cast<int>(WeekDay(t)),
                  static_cast<int>(HourFromTime(t)),          static_cast<int>(MinFromTime(t)),
                  static_cast<int>(SecFromTime(t))};
}

void AppendClock(std::string& out, const Fields& f) {
    AppendDecimal(out, f.hours, 2);
    out += ':';
    AppendDecimal(out, f.minutes, 2);
    out += ':';
    AppendDecimal(out, f.seconds, 2);
}

// The year as printed and whether it is before Christ (year 0 is 1 B.C.).
void AppendYear(std::string& out, std::int64_t year) { AppendDecimal(out, year <= 0 ? 1 - year : year, 4); }
constexpr std::string_view kBeforeChrist = " B.C.";

} // namespace

std::int64_t ZoneNumber(double tza) {
    const std::int64_t bias = TzaMinutes(tza);
    // Division and remainder both truncate toward zero, so the two parts keep one sign. For
    // UTC+5:30 bias is -330: -5 * -100 gives 500, and subtracting -30 gives 530.
    return (bias / 60) * -100 - bias % 60;
}

std::string LocalTimeText(double t, double tza) {
    const double local = LocalTime(t, tza);
    // Only t has to be in range: local may pass the limit by the zone offset and still print.
    if (!IsValidTimeValue(t) || !std::isfinite(local)) {
        return "NaN";
    }
    const Fields f = FieldsOf(local);
    std::string out;
    out += kDayNames[f.weekDay];
    out += ' ';
    out += kMonthNames[f.month];
    out += ' ';
    AppendDecimal(out, f.date, 2);
    out += ' ';
    AppendClock(out, f);
    out += " GMT";
    AppendSignedZone(out, ZoneNumber(tza));
    out += ' ';
    AppendYear(out, f.year);
    if (f.year <= 0) {
        out += kBeforeChrist;
    }
    return out;
}

std::string UtcTimeText(double t) {
    if (!IsValidTimeValue(t)) {
        return "NaN";
    }
    const Fields f = FieldsOf(t);
    std::string out;
    out += kDayNames[f.weekDay];
    out += ", ";
    AppendDecimal(out, f.date, 2);
    out += ' ';
    out += kMonthNames[f.month];
    out += ' ';
    AppendYear(out, f.year);
    out += ' ';
    AppendClock(out, f);
    out += " GMT";
    // The era ends the text, so here it follows "GMT" and not the year.
    if (f.year <= 0) {
        out += kBeforeChrist;
    }
    return out;
}

} // namespace lumox::date
