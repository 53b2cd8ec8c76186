// Making time values: new Date(...), Date(...) called as a function, Date.UTC and Date.parse.
#pragma once

#include "engine/builtins/date/date_argument.h"
#include "engine/builtins/date/date_context.h"

#include <cstdint>
#include <string>

namespace lumox::date {

// new Date(): now. new Date(x): a number is the time value; a string is parsed, and a string
// that does not parse or any other type gives now. new Date(y, m, d, h, mi, s, ms): the
// components as for Date.UTC taken as local time. A result outside TimeClip's range is 0.
double ConstructTimeValue(DateArguments args, const DateContext& context);

// Date(...) called as a function: the local-time text of now.
std::string DateCallText(const DateContext& context);

// Date.UTC(y, m, d, h, mi, s, ms): defaults 1970, 0, 1, 0, 0, 0, 0; an integer is used as is, a
// double floored, anything else keeps the default; 0 outside TimeClip's range.
std::int64_t DateUtc(DateArguments args);

// Date.parse(x): 0 without an argument, else the time value of new Date(x).
std::int64_t DateParse(DateArguments args, const DateContext& context);

} // namespace lumox::date
