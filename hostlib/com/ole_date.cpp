#include "hostlib/com/ole_date.h"

#include <cmath>

namespace lumox {
namespace {
constexpr double kMsPerDay = 86400000.0;
constexpr double kOleEpoch = -2209161600000.0;  // 1899-12-30 00:00 UTC
} // namespace

double OleDateFromTimeValue(double timeValue) {
    const double days = (timeValue - kOleEpoch) / kMsPerDay;
    if (!(days < 0)) return days;  // also NaN
    const double whole = std::floor(days);
    const double time = days - whole;
    return time == 0 ? whole : whole - time;
}

double TimeValueFromOleDate(double date) {
    double days = date;
    if (date < 0) {
        const double whole = std::ceil(date);  // toward zero
        days = whole + (whole - date);
    }
    // A time value is a whole number of milliseconds; the days' binary fraction is not.
    return std::round(days * kMsPerDay + kOleEpoch);
}

} // namespace lumox
