/*
 * Turns a method name into a DateMethod and runs that method on an instance's time value or on the
 * class object. The position of a name in kNames is the numeric value of its DateMethod, so lookup
 * and naming are plain index conversions. InvokeDateMethod first looks in the getter and setter
 * tables, which describe the regular field accessors as data, and leaves the remaining methods to
 * a switch. Setters change the caller's t in place; the result carries the value it holds
 * afterwards.
 */
#include "engine/builtins/date/date_methods.h"

#include "engine/builtins/date/calendar.h"
#include "engine/builtins/date/date_construction.h"
#include "engine/builtins/date/date_fields.h"
#include "engine/builtins/date/date_text.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace lumox::date {
namespace {

// The order must be that of DateMethod, entry by entry. A new method needs its name and its
// enumerator at the same position, and names outside the published table belong after "UTC".
constexpr std::array<std::string_view, 41> kNames{
    "parse", "getDate", "getDay", "getFullYear", "getHours", "getMilliseconds", "getMinutes",
    "getMonth", "getSeconds", "getTime", "getTimezoneOffset", "getUTCDate", "getUTCDay",
    "getUTCFullYear", "getUTCHours", "getUTCMilliseconds", "getUTCMinutes", "getUTCMonth",
    "getUTCSeconds", "getYear", "setDate", "setFullYear", "setHours", "setMinutes",
    "setMilliseconds", "setMonth", "setSeconds", "setTime", "setUTCDate", "setUTCFullYear",
    "setUTCHours", "setUTCMilliseconds", "setUTCMinutes", "setUTCMonth", "setUTCSeconds",
    "setYear", "toGMTString", "toLocaleString", "UTC",
    "toString", "valueOf",
};
constexpr std::size_t kNameTableSize = 39; // the rest are the conversion methods

// These asserts pin the total length and the place of UTC; two names swapped between those points
// would still compile, and the name table test is what pins some of the positions in between.
static_assert(static_cast<std::size_t>(DateMethod::ValueOf) + 1 == kNames.size());
static_assert(static_cast<std::size_t>(DateMethod::UTC) + 1 == kNameTableSize);

// The getters and setters that read or change one group of fields.
struct FieldAccess {
    DateMethod method;
    DateField field; // the field read, or the first field set
    Zone zone;
};

// GetMilliseconds is read without the zone shift, so tza plays no part in its result. GetYear is
// absent because it needs the 1900 adjustment of GetShortYear.
constexpr FieldAccess kGetters[] = {
    {DateMethod::GetFullYear, DateField::Year, Zone::Local},
    {DateMethod::GetMonth, DateField::Month, Zone::Local},
    {DateMethod::GetDate, DateField::Date, Zone::Local},
    {DateMethod::GetDay, DateField::WeekDay, Zone::Local},
    {DateMethod::GetHours, DateField::Hours, Zone::Local},
    {DateMethod::GetMinutes, DateField::Minutes, Zone::Local},
    {DateMethod::GetSeconds, DateField::Seconds, Zone::Local},
    {DateMethod::GetMilliseconds, DateField::Milliseconds, Zone::Utc},
    {DateMethod::GetUTCFullYear, DateField::Year, Zone::Utc},
    {DateMethod::GetUTCMonth, DateField::Month, Zone::Utc},
    {DateMethod::GetUTCDate, DateField::Date, Zone::Utc},
    {DateMethod::GetUTCDay, DateField::WeekDay, Zone::Utc},
    {DateMethod::GetUTCHours, DateField::Hours, Zone::Utc},
    {DateMethod::GetUTCMinutes, DateField::Minutes, Zone::Utc},
    {DateMethod::GetUTCSeconds, DateField::Seconds, Zone::Utc},
    {DateMethod::GetUTCMilliseconds, DateField::Milliseconds, Zone::Utc},
};

// The field here is where the arguments begin: SetHours starts at Hours and may go on to minutes,
// seconds and milliseconds. SetTime and SetYear follow other rules and are handled in the switch.
constexpr FieldAccess kSetters[] = {
    {DateMethod::SetFullYear, DateField::Year, Zone::Local},
    {DateMethod::SetMonth, DateField::Month, Zone::Local},
    {DateMethod::SetDate, DateField::Date, Zone::Local},
    {DateMethod::SetHours, DateField::Hours, Zone::Local},
    {DateMethod::SetMinutes, DateField::Minutes, Zone::Local},
    {DateMethod::SetSeconds, DateField::Seconds, Zone::Local},
    {DateMethod::SetMilliseconds, DateField::Milliseconds, Zone::Local},
    {DateMethod::SetUTCFullYear, DateField::Year, Zone::Utc},
    {DateMethod::SetUTCMonth, DateField::Month, Zone::Utc},
    {DateMethod::SetUTCDate, DateField::Date, Zone::Utc},
    {DateMethod::SetUTCHours, DateField::Hours, Zone::Utc},
    {DateMethod::SetUTCMinutes, DateField::Minutes, Zone::Utc},
    {DateMethod::SetUTCSeconds, DateField::Seconds, Zone::Utc},
    {DateMethod::SetUTCMilliseconds, DateField::Milliseconds, Zone::Utc},
};

// Gives a pointer into the static table, valid for the whole run, or null when the method is not
// in it; null is how InvokeDateMethod knows to try the next step.
template <std::size_t N>
const FieldAccess* FindAccess(const FieldAccess (&table)[N], DateMethod method) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [method](const FieldAccess& access) { return access.method == method; });
    return found == std::end(table) ? nullptr : found;
}

// A valid time value is a whole number of at most 8.64e15 in magnitude, so the conversion to 64
// bits loses nothing.
DateResult TimeValue(double t) { return DateResult::Integer(static_cast<std::int64_t>(t)); }

} // namespace

std::span<const std::string_view> DateNameTable() { return std::span(kNames).first(kNameTableSize); }

std::optional<DateMethod> FindDateMethod(std::string_view name) {
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) {
        return std::nullopt;
    }
    // "getTime" stands at index 9 and GetTime is enumerator 9, so the distance from the start is
    // the method.
    return static_cast<DateMethod>(found - kNames.begin());
}

// The method must be a declared enumerator, as it indexes kNames directly. The view refers to a
// string literal and stays valid.
std::string_view DateMethodName(DateMethod method) { return kNames[static_cast<std::size_t>(method)]; }

DateResult InvokeDateMethod(DateMethod method, double& t, DateArguments args, const DateContext& context) {
    const double tza = context.tza;
    // Getters ignore their arguments, and setters get them unchecked because SetDateFields deals
    // with missing and non-numeric ones.
    if (const FieldAccess* getter = FindAccess(kGetters, method)) {
        return DateResult::Integer(GetDateField(t, getter->field, getter->zone, tza));
    }
    if (const FieldAccess* setter = FindAccess(kSetters, method)) {
        return TimeValue(SetDateFields(t, setter->field, args, setter->zone, tza));
    }
    switch (method) {
    // Parse and UTC work from the arguments alone and leave the instance's t as it was.
    case DateMethod::Parse:
        return DateResult::Integer(DateParse(args, context));
    case DateMethod::UTC:
        return DateResult::Integer(DateUtc(args));
    // The offset comes from the engine's fixed tza and not from t: -3600000 gives -60 for any
    // date.
    case DateMethod::GetTimezoneOffset:
        return DateResult::Integer(TzaMinutes(tza));
    case DateMethod::GetYear:
        return DateResult::Integer(GetShortYear(t, tza));
    case DateMethod::SetTime:
        return TimeValue(SetTimeValue(t, args));
    case DateMethod::SetYear:
        return TimeValue(SetShortYear(t, args, tza));
    case DateMethod::ToString:
    case DateMethod::ToLocaleString:
        return DateResult::Text(LocalTimeText(t, tza));
    case DateMethod::ToGMTString:
        return DateResult::Text(UtcTimeText(t));
    case DateMethod::GetTime:
    case DateMethod::ValueOf:
    default: // the field accessors are answered above
        return TimeValue(t);
    }
}

std::optional<DateResult> InvokeDateClassMethod(DateMethod method, DateArguments args, const DateContext& context) {
    switch (method) {
    case DateMethod::Parse:
        return DateResult::Integer(DateParse(args, context));
    case DateMethod::UTC:
        return DateResult::Integer(DateUtc(args));
    case DateMethod::ToString:
        // On the class object toString gives a constant text, unlike on an instance, where it
        // formats the time value.
        return DateResult::Text(std::string(kDateClassText));
    default:
        // An empty result tells the caller that the class object has no such method; it differs
        // from a method that answers 0.
        return std::nullopt;
    }
}

} // namespace lumox::date
