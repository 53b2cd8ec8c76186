// Number texts that scripts can observe, written here rather than left to the C library so that
// every build prints the same characters.
#pragma once

#include <cstdint>
#include <string>

namespace lumox {

// C "%g" with the given precision (6 for ToString) in the style of the Windows run-time: the
// exponent has at least three digits ("1e+021") and infinities print "1.#INF" / "-1.#INF".
std::string FormatGeneral(double value, int precision = 6);
// C "%.Nf" with exact digits.
std::string FormatFixed(double value, int precision);
// Decimal digits of a 64-bit integer, "-" for negatives.
std::string FormatInteger(std::int64_t value);

} // namespace lumox
