#include "engine/builtins/date/date_methods.h"

#include "engine/builtins/date/calendar.h"
#include "engine/builtins/date/date_construction.h"
#include "engine/builtins/date/date_fields.h"
#include "engine/builtins/date/date_text.h"

#include <algorithm>
#include <array>

namespace lumox::date {
namespace {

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

static_assert(static_cast<std::size_t>(DateMethod::ValueOf) + 1 == kNames.size());
static_assert(static_cast<std::size_t>(DateMethod::UTC) + 1 == kNameTableSize);

DateResult Field(double t, DateField field, Zone zone, double tza) {
    return DateResult::Integer(GetDateField(t, field, zone, tza));
}

DateResult TimeValue(double t) { return DateResult::Integer(static_cast<std::int64_t>(t)); }

} // namespace

std::span<const std::string_view> DateNameTable() { return std::span(kNames).first(kNameTableSize); }

std::optional<DateMethod> FindDateMethod(std::string_view name) {
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) {
        return std::nullopt;
    }
    return static_cast<DateMethod>(found - kNames.begin());
}

std::string_view DateMethodName(DateMethod method) { return kNames[static_cast<std::size_t>(method)]; }

DateResult InvokeDateMethod(DateMethod method, double& t, DateArguments args, const DateContext& context) {
    const double tza = context.tza;
    using enum DateMethod;
    switch (method) {
    case Parse:
        return DateResult::Integer(DateParse(args, context));
    case UTC:
        return DateResult::Integer(DateUtc(args));
    case GetTime:
    case ValueOf:
        return TimeValue(t);
    case GetTimezoneOffset:
        return DateResult::Integer(TzaMinutes(tza));
    case GetFullYear:
        return Field(t, DateField::Year, Zone::Local, tza);
    case GetMonth:
        return Field(t, DateField::Month, Zone::Local, tza);
    case GetDate:
        return Field(t, DateField::Date, Zone::Local, tza);
    case GetDay:
        return Field(t, DateField::WeekDay, Zone::Local, tza);
    case GetHours:
        return Field(t, DateField::Hours, Zone::Local, tza);
    case GetMinutes:
        return Field(t, DateField::Minutes, Zone::Local, tza);
    case GetSeconds:
        return Field(t, DateField::Seconds, Zone::Local, tza);
    case GetMilliseconds:
    case GetUTCMilliseconds:
        return Field(t, DateField::Milliseconds, Zone::Utc, tza);
    case GetUTCFullYear:
        return Field(t, DateField::Year, Zone::Utc, tza);
    case GetUTCMonth:
        return Field(t, DateField::Month, Zone::Utc, tza);
    case GetUTCDate:
        return Field(t, DateField::Date, Zone::Utc, tza);
    case GetUTCDay:
        return Field(t, DateField::WeekDay, Zone::Utc, tza);
    case GetUTCHours:
        return Field(t, DateField::Hours, Zone::Utc, tza);
    case GetUTCMinutes:
        return Field(t, DateField::Minutes, Zone::Utc, tza);
    case GetUTCSeconds:
        return Field(t, DateField::Seconds, Zone::Utc, tza);
    case GetYear:
        return DateResult::Integer(GetShortYear(t, tza));
    case SetTime:
        return TimeValue(SetTimeValue(t, args));
    case SetYear:
        return TimeValue(SetShortYear(t, args, tza));
    case SetFullYear:
        return TimeValue(SetDateFields(t, DateField::Year, args, Zone::Local, tza));
    case SetMonth:
        return TimeValue(SetDateFields(t, DateField::Month, args, Zone::Local, tza));
    case SetDate:
        return TimeValue(SetDateFields(t, DateField::Date, args, Zone::Local, tza));
    case SetHours:
        return TimeValue(SetDateFields(t, DateField::Hours, args, Zone::Local, tza));
    case SetMinutes:
        return TimeValue(SetDateFields(t, DateField::Minutes, args, Zone::Local, tza));
    case SetSeconds:
        return TimeValue(SetDateFields(t, DateField::Seconds, args, Zone::Local, tza));
    case SetMilliseconds:
        return TimeValue(SetDateFields(t, DateField::Milliseconds, args, Zone::Local, tza));
    case SetUTCFullYear:
        return TimeValue(SetDateFields(t, DateField::Year, args, Zone::Utc, tza));
    case SetUTCMonth:
        return TimeValue(SetDateFields(t, DateField::Month, args, Zone::Utc, tza));
    case SetUTCDate:
        return TimeValue(SetDateFields(t, DateField::Date, args, Zone::Utc, tza));
    case SetUTCHours:
        return TimeValue(SetDateFields(t, DateField::Hours, args, Zone::Utc, tza));
    case SetUTCMinutes:
        return TimeValue(SetDateFields(t, DateField::Minutes, args, Zone::Utc, tza));
    case SetUTCSeconds:
        return TimeValue(SetDateFields(t, DateField::Seconds, args, Zone::Utc, tza));
    case SetUTCMilliseconds:
        return TimeValue(SetDateFields(t, DateField::Milliseconds, args, Zone::Utc, tza));
    case ToString:
    case ToLocaleString:
        return DateResult::Text(LocalTimeText(t, tza));
    case ToGMTString:
        return DateResult::Text(UtcTimeText(t));
    }
    return DateResult::Integer(0); // not reached: every method is handled above
}

std::optional<DateResult> InvokeDateClassMethod(DateMethod method, DateArguments args, const DateContext& context) {
    switch (method) {
    case DateMethod::Parse:
        return DateResult::Integer(DateParse(args, context));
    case DateMethod::UTC:
        return DateResult::Integer(DateUtc(args));
    case DateMethod::ToString:
        return DateResult::Text(std::string(kDateClassText));
    default:
        return std::nullopt;
    }
}

} // namespace lumox::date
