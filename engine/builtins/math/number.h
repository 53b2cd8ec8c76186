// The numeric value the Math functions take and give: a 64-bit integer, a double or NaN, the
// three number kinds of the engine's value cells. A NaN double is never kept as a double: it
// always becomes the NaN kind, so the binding can map kinds to value tags one to one.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace lumox::math {

class Number {
public:
    enum class Kind { Integer, Double, NaN };

    static Number Integer(std::int64_t value) { return Number(Kind::Integer, value, 0.0); }
    static Number Double(double value);
    static Number NaN() { return Number(Kind::NaN, 0, 0.0); }

    Kind kind() const { return kind_; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    bool isNaN() const { return kind_ == Kind::NaN; }
    std::int64_t integer() const { return integer_; } // meaningful for the Integer kind only
    double real() const { return real_; }             // meaningful for the Double kind only

    // The value as a double: an integer converted, NaN as a quiet NaN.
    double toDouble() const;

    // Same kind and same value (doubles compared bit for bit apart from the sign of zero).
    friend bool operator==(const Number& a, const Number& b);

private:
    Number(Kind kind, std::int64_t integer, double real) : kind_(kind), integer_(integer), real_(real) {}

    Kind kind_;
    std::int64_t integer_;
    double real_;
};

std::ostream& operator<<(std::ostream& out, const Number& number);

} // namespace lumox::math
