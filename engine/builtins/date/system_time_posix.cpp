#include "engine/builtins/date/system_time.h"

#include <chrono>
#include <ctime>

namespace lumox::date {

double CurrentTimeValue() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

double SystemTimeZoneAdjustment() {
    tzset(); // localtime_r need not look at TZ again by itself
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return 0.0;
    }
    return -static_cast<double>(local.tm_gmtoff) * 1000.0; // tm_gmtoff is seconds east of UTC
}

} // namespace lumox::date
