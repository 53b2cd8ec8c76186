// The methods of Date instances and of the Date class object, by name: what the binding's
// `invoke` dispatches to. Results are integers (time values and fields) or texts.
//
// Wiring into an engine:
//   - at engine creation keep SystemDateContext() (its TZA) and call it for every Date call;
//   - `call` (Date(...)): DateCallText; `construct`: ConstructTimeValue, the instance owns the
//     double it returns;
//   - `invoke`: FindDateMethod on the symbol's name; on an instance InvokeDateMethod, on the
//     class object (null instance) InvokeDateClassMethod, which answers nothing for the rest;
//   - arguments: a TAG_INTEGER is DateArgument::Integer, a TAG_DOUBLE Double, a TAG_STRING
//     String with its ANSI text (only new Date(x) and parse read it), anything else Other;
//   - results: Kind::Integer is a TAG_INTEGER, Kind::Text a new string.
#pragma once

#include "engine/builtins/date/date_argument.h"
#include "engine/builtins/date/date_context.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace lumox::date {

// The class's name table in its order, then the two conversion methods answered besides it.
enum class DateMethod {
    Parse, GetDate, GetDay, GetFullYear, GetHours, GetMilliseconds, GetMinutes, GetMonth, GetSeconds,
    GetTime, GetTimezoneOffset, GetUTCDate, GetUTCDay, GetUTCFullYear, GetUTCHours, GetUTCMilliseconds,
    GetUTCMinutes, GetUTCMonth, GetUTCSeconds, GetYear, SetDate, SetFullYear, SetHours, SetMinutes,
    SetMilliseconds, SetMonth, SetSeconds, SetTime, SetUTCDate, SetUTCFullYear, SetUTCHours,
    SetUTCMilliseconds, SetUTCMinutes, SetUTCMonth, SetUTCSeconds, SetYear, ToGMTString,
    ToLocaleString, UTC,
    ToString, // not in the name table
    ValueOf,  // not in the name table
};

// The 39 names of the name table, "parse" to "UTC", in the order of DateMethod.
std::span<const std::string_view> DateNameTable();

// The method of that (case-sensitive) name, the name table's and "toString" and "valueOf".
std::optional<DateMethod> FindDateMethod(std::string_view name);
std::string_view DateMethodName(DateMethod method);

struct DateResult {
    enum class Kind { Integer, Text };

    static DateResult Integer(std::int64_t value) { return {Kind::Integer, value, {}}; }
    static DateResult Text(std::string value) { return {Kind::Text, 0, std::move(value)}; }

    Kind kind;
    std::int64_t integer;
    std::string text;
};

// The text of Date.toString() on the class object.
inline constexpr std::string_view kDateClassText = "[object Date]";

// A method called on an instance holding the time value timeValue (a valid time value, which
// setters change in place). Every method answers, the static ones included.
DateResult InvokeDateMethod(DateMethod method, double& timeValue, DateArguments args, const DateContext& context);

// A method called on the class object: parse, UTC and toString answer; nothing for the others.
std::optional<DateResult> InvokeDateClassMethod(DateMethod method, DateArguments args, const DateContext& context);

} // namespace lumox::date
