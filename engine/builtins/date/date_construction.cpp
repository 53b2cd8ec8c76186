/*
 * Turns the arguments of the Date constructors and static calls into time values. One argument is
 * read as a complete moment, while several are read as components in local time, or in UTC for
 * DateUtc. Every path ends in ClipOrZero, so no result is NaN or out of range.
 */
#include "engine/builtins/date/date_construction.h"

#include "engine/builtins/date/calendar.h"
#include "engine/builtins/date/date_parser.h"
#include "engine/builtins/date/date_text.h"

#include <cmath>

namespace lumox::date {
namespace {

// The time value given by up to seven components, unclipped.
double ComponentTime(DateArguments args) {
    // Missing and non-numeric components keep these defaults, which together mean the epoch. The
    // year is used as given: 95 is the year 95.
    double fields[7] = {1970, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < args.size() && i < std::size(fields); ++i) {
        if (const auto value = args[i].field()) {
            fields[i] = *value;
        }
    }
    return MakeDate(MakeDay(fields[0], fields[1], fields[2]), MakeTime(fields[3], fields[4], fields[5], fields[6]));
}

// TimeClip with 0 in place of NaN.
double ClipOrZero(double t) {
    const double clipped = TimeClip(t);
    // Replacing NaN also keeps the casts to int64 in DateUtc and DateParse defined.
    return std::isnan(clipped) ? 0.0 : clipped;
}

double TimeValueOf(const DateArgument& x, const DateContext& context) {
    switch (x.kind) {
    case DateArgument::Kind::Integer:
        return static_cast<double>(x.integer);
    case DateArgument::Kind::Double:
        return x.real;
    case DateArgument::Kind::String:
        if (const auto parsed = ParseDateText(x.text, context.tza)) {
            return *parsed;
        }
        break;
    case DateArgument::Kind::Other:
        break;
    }
    // Reached by text that does not parse and by other types.
    return context.now();
}

} // namespace

double ConstructTimeValue(DateArguments args, const DateContext& context) {
    if (args.empty()) {
        return ClipOrZero(context.now());
    }
    if (args.size() == 1) {
        // No zone shift here: a number already counts from the UTC epoch, and the parser receives
        // the zone itself.
        return ClipOrZero(TimeValueOf(args[0], context));
    }
    // The zone is applied before clipping, so that the stored value is always in range.
    return ClipOrZero(UtcFromLocal(ComponentTime(args), context.tza));
}

std::string DateCallText(const DateContext& context) { return LocalTimeText(ClipOrZero(context.now()), context.tza); }

std::int64_t DateUtc(DateArguments args) { return static_cast<std::int64_t>(ClipOrZero(ComponentTime(args))); }

std::int64_t DateParse(DateArguments args, const DateContext& context) {
    if (args.empty()) {
        return 0;
    }
    // Passing just the first argument keeps a longer list from being read as year, month and so
    // on.
    return static_cast<std::int64_t>(ConstructTimeValue(args.first(1), context));
}

} // namespace lumox::date
