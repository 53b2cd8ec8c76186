/*
 * Builds, converts and compares numbers by their kind. Double turns a NaN into the NaN kind on the
 * way in, which lets the other functions switch on the kind without testing the stored double
 * again.
 */
#include "engine/builtins/math/number.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace lumox::math {

Number Number::Double(double value) {
    if (std::isnan(value)) {
        return NaN();
    }
    return Number(Kind::Double, 0, value);
}

double Number::toDouble() const {
    switch (kind_) {
    case Kind::Integer:
        return static_cast<double>(integer_);
    case Kind::Double:
        return real_;
    case Kind::NaN:
        break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// Kinds are compared first, so the integer 3 and the double 3.0 differ. Two NaN kinds are equal,
// unlike two NaN doubles.
bool operator==(const Number& a, const Number& b) {
    if (a.kind_ != b.kind_) {
        return false;
    }
    switch (a.kind_) {
    case Number::Kind::Integer:
        return a.integer_ == b.integer_;
    case Number::Kind::Double:
        return a.real_ == b.real_;
    case Number::Kind::NaN:
        break;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Number& number) {
    switch (number.kind()) {
    case Number::Kind::Integer:
        return out << "integer " << number.integer();
    case Number::Kind::Double:
        return out << "double " << number.real();
    case Number::Kind::NaN:
        break;
    }
    return out << "NaN";
}

} // namespace lumox::math
