/*
 * Reads calendar fields out of a time value and writes changed ones back. Both directions shift t
 * into the wanted zone and split it with the calendar functions; a setter then rebuilds the value,
 * shifts it back to UTC and offers it to StoreIfValid. The setters work on the caller's t in place
 * and return what it holds afterwards, so a refused change simply gives back the old value.
 * Nothing is kept between calls, which is why tza is passed in wherever local time matters.
 */
#include "engine/builtins/date/date_fields.h"

#include "engine/builtins/date/calendar.h"

#include <cmath>

namespace lumox::date {
namespace {

constexpr int kFieldCount = 7; // Year to Milliseconds

// InZone and FromZone must be used as a pair with the same zone and tza; for Utc both leave the
// value untouched.
double InZone(double t, Zone zone, double tza) { return zone == Zone::Local ? LocalTime(t, tza) : t; }
double FromZone(double t, Zone zone, double tza) { return zone == Zone::Local ? UtcFromLocal(t, tza) : t; }

// Stores candidate when it is a valid time value; gives the value t then holds.
double StoreIfValid(double& t, double candidate) {
    if (IsValidTimeValue(candidate)) {
        t = TimeClip(candidate);
    }
    return t;
}

bool IsNumber(const DateArgument& arg) { return arg.field().has_value(); }

} // namespace

std::int32_t GetDateField(double t, DateField field, Zone zone, double tza) {
    // In the order of DateField.
    static constexpr double (*kFieldOf[])(double) = {YearFromTime, MonthFromTime, DateFromTime, HourFromTime,
                                                     MinFromTime,  SecFromTime,   MsFromTime,   WeekDay};
    const double value = kFieldOf[static_cast<int>(field)](InZone(t, zone, tza));
    // Converting NaN or an infinity to an integer is undefined in C++, so a field that is not
    // finite reads as 0.
    return std::isfinite(value) ? static_cast<std::int32_t>(value) : 0;
}

std::int32_t GetShortYear(double t, double tza) {
    const std::int32_t year = GetDateField(t, DateField::Year, Zone::Local, tza);
    return (year >= 1900 && year <= 1999) ? year - 1900 : year;
}

double SetDateFields(double& t, DateField first, DateArguments args, Zone zone, double tza) {
    const int firstIndex = static_cast<int>(first);
    // WeekDay has index 7, equal to kFieldCount, so it is refused here before it could index past
    // fields.
    if (firstIndex >= kFieldCount || args.empty() || !IsNumber(args[0])) {
        return t;
    }
    const double z = InZone(t, zone, tza);
    // Fields start from the current value, so those without a numeric argument keep what they had.
    double fields[kFieldCount] = {YearFromTime(z), MonthFromTime(z), DateFromTime(z), HourFromTime(z),
                                  MinFromTime(z),  SecFromTime(z),   MsFromTime(z)};
    const bool dateGroup = firstIndex <= static_cast<int>(DateField::Date);
    const int lastIndex = dateGroup ? static_cast<int>(DateField::Date) : kFieldCount - 1;
    // Arguments beyond the last field of the group are ignored: setFullYear with four arguments
    // uses three and never reaches Hours.
    for (std::size_t i = 0; i < args.size() && firstIndex + static_cast<int>(i) <= lastIndex; ++i) {
        if (const auto value = args[i].field()) {
            fields[firstIndex + i] = *value;
        }
    }
    double changed = 0;
    if (dateGroup) {
        changed = MakeDate(MakeDay(fields[0], fields[1], fields[2]), TimeWithinDay(z));
    } else {
        // Fields may exceed their usual range and carry over: hour 25 gives a time longer than a
        // day, which MakeDate adds to the same day number, landing at 01:xx on the next day.
        const double time = ((fields[3] * 60 + fields[4]) * 60 + fields[5]) * 1000 + fields[6];
        changed = MakeDate(Day(z), time);
    }
    return StoreIfValid(t, FromZone(changed, zone, tza));
}

double SetTimeValue(double& t, DateArguments args) {
    if (args.empty()) {
        return t;
    }
    switch (args[0].kind) {
    case DateArgument::Kind::Integer:
        return StoreIfValid(t, static_cast<double>(args[0].integer));
    case DateArgument::Kind::Double:
        return StoreIfValid(t, args[0].real);
    case DateArgument::Kind::String:
    case DateArgument::Kind::Other:
        break;
    }
    return t;
}

double SetShortYear(double& t, DateArguments args, double tza) {
    const auto given = args.empty() ? std::nullopt : args[0].field();
    if (!given) {
        return t;
    }
    // 99 becomes 1999, while 100 and -1 are taken as the years 100 and -1.
    const double year = (*given >= 0 && *given <= 99) ? 1900 + *given : *given;
    const double local = LocalTime(t, tza);
    const double changed =
        MakeDate(MakeDay(year, MonthFromTime(local), DateFromTime(local)), TimeWithinDay(local));
    return StoreIfValid(t, UtcFromLocal(changed, tza));
}

} // namespace lumox::date
