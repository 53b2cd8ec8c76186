// Any bytes given to the date-text parser end quickly without a crash, and whatever parses
// makes a time value whose texts can be printed.
#include "engine/builtins/date/date_construction.h"
#include "engine/builtins/date/calendar.h"
#include "engine/builtins/date/date_methods.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
double FixedNow() { return 1234567890123; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumox::date;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DateContext context{-19800000, FixedNow};
    const DateArgument args[] = {DateArgument::String(text)};
    double t = ConstructTimeValue(args, context);
    if (!IsValidTimeValue(t)) {
        __builtin_trap();
    }
    InvokeDateMethod(DateMethod::ToString, t, {}, context);
    InvokeDateMethod(DateMethod::ToGMTString, t, {}, context);
    return 0;
}
