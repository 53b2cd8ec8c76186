/*
 * Pins how the three kinds behave at their borders: NaN on entry, conversion to double, and
 * equality between kinds.
 */
#include "engine/builtins/math/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumox::math {
namespace {

TEST(Number, NaNDoublesBecomeTheNaNKind) {
    EXPECT_TRUE(Number::Double(std::numeric_limits<double>::quiet_NaN()).isNaN());
    // The sign of a NaN must not matter: this one is negated and still has to become the NaN kind.
    EXPECT_TRUE(Number::Double(-std::nan("")).isNaN());
    EXPECT_EQ(Number::Double(std::numeric_limits<double>::infinity()).kind(), Number::Kind::Double);
}

TEST(Number, ToDouble) {
    EXPECT_EQ(Number::Integer(-7).toDouble(), -7.0);
    EXPECT_EQ(Number::Double(2.5).toDouble(), 2.5);
    EXPECT_TRUE(std::isnan(Number::NaN().toDouble()));
}

TEST(Number, EqualityComparesKindAndValue) {
    EXPECT_EQ(Number::Integer(3), Number::Integer(3));
    EXPECT_NE(Number::Integer(3), Number::Double(3.0));
    EXPECT_NE(Number::Double(3.0), Number::Double(3.5));
    EXPECT_EQ(Number::NaN(), Number::NaN());
}

} // namespace
} // namespace lumox::math
