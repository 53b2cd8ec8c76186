/*
 * Reads an argument as a date field; doubles round down, so -0.5 gives -1, and an empty result
 * lets the caller keep its default.
 */
#include "engine/builtins/date/date_argument.h"

#include <cmath>

namespace lumox::date {

std::optional<double> DateArgument::field() const {
    switch (kind) {
    case Kind::Integer:
        return static_cast<double>(integer);
    case Kind::Double:
        return std::floor(real);
    case Kind::String:
    case Kind::Other:
        break;
    }
    return std::nullopt;
}

} // namespace lumox::date
