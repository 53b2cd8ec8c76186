/*
 * Looks up a UTF-16 unit in sorted run tables to find its class bits or its one-unit case partner.
 * RunAtOrBefore binary-searches the runs by their first unit, and its callers then check that the
 * unit is not past the run's last. Values above 0xFFFF are answered before any search.
 */
#include "engine/builtins/regexp/text_classes.h"

#include "engine/builtins/regexp/text_class_table.h"

#include <algorithm>

namespace lumox::regexp {
namespace {

// The last run that starts at or before unit, or end.
template <typename Run>
const Run* RunAtOrBefore(const Run* runs, std::size_t count, std::uint32_t unit) {
    const Run* end = runs + count;
    const Run* after = std::upper_bound(runs, end, unit,
                                        [](std::uint32_t u, const Run& run) { return u < run.first; });
    return after == runs ? end : after - 1;
}

std::uint32_t MapCase(const CaseRun* runs, std::size_t count, std::uint32_t unit) {
    const CaseRun* run = RunAtOrBefore(runs, count, unit);
    // With first 0x0100 and stride 2, unit 0x0101 lies at offset 1, so it stays as it is.
    if (run == runs + count || unit > run->last || (unit - run->first) % run->stride != 0) {
        return unit;
    }
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(unit) + run->delta);
}

} // namespace

std::uint16_t TextClassesOf(std::uint32_t unit) {
    if (unit > 0xFFFF) {
        return 0;
    }
    const ClassRun* run = RunAtOrBefore(kClassRuns, kClassRunCount, unit);
    return run != kClassRuns + kClassRunCount && unit <= run->last ? run->classes : 0;
}

std::uint32_t LowerCaseUnit(std::uint32_t unit) {
    return unit > 0xFFFF ? unit : MapCase(kLowerRuns, kLowerRunCount, unit);
}

std::uint32_t UpperCaseUnit(std::uint32_t unit) {
    return unit > 0xFFFF ? unit : MapCase(kUpperRuns, kUpperRunCount, unit);
}

} // namespace lumox::regexp
