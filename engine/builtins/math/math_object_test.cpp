/*
 * Looks up each expected name of the Math object and compares what comes back with the reference
 * value or function. Because the expected names are distinct and the table sizes must equal the
 * list sizes, a surplus table entry fails just as an absent one does. The last test feeds near
 * misses to both lookups and expects null.
 */
#include "engine/builtins/math/math_object.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <string>

namespace lumox::math {
namespace {

TEST(MathObject, ConstantsMatchTheirMathematicalValues) {
    const struct {
        const char* name;
        double value;
    } expected[] = {
        {"E", std::numbers::e},          {"LN10", std::numbers::ln10},
        {"LN2", std::numbers::ln2},      {"LOG10E", std::numbers::log10e},
        {"LOG2E", std::numbers::log2e},  {"PI", std::numbers::pi},
        {"SQRT1_2", std::numbers::sqrt2 / 2}, {"SQRT2", std::numbers::sqrt2},
    };
    EXPECT_EQ(MathConstants().size(), std::size(expected));
    for (const auto& e : expected) {
        const MathConstant* constant = FindMathConstant(e.name);
        ASSERT_NE(constant, nullptr) << e.name;
        // Compared exactly, without a tolerance. Halving sqrt2 for SQRT1_2 only lowers the
        // exponent, so that reference loses no digits.
        EXPECT_EQ(constant->value, e.value) << e.name;
    }
}

TEST(MathObject, MethodsByName) {
    const struct {
        const char* name;
        Number (*function)(Arguments);
    } expected[] = {
        {"abs", Abs},   {"acos", Acos},   {"asin", Asin},     {"atan", Atan},   {"atan2", Atan2},
        {"ceil", Ceil}, {"cos", Cos},     {"exp", Exp},       {"floor", Floor}, {"log", Log},
        {"max", Max},   {"min", Min},     {"pow", Pow},       {"random", Random},
        {"round", Round}, {"sin", Sin},   {"sqrt", Sqrt},     {"tan", Tan},
    };
    EXPECT_EQ(MathMethods().size(), std::size(expected));
    for (const auto& e : expected) {
        const MathMethod* method = FindMathMethod(e.name);
        ASSERT_NE(method, nullptr) << e.name;
        EXPECT_EQ(method->function, e.function) << e.name;
    }
}

TEST(MathObject, UnknownNamesAreNotAnswered) {
    // "toString" must give null too, since its text comes from kMathText and not from the method
    // table.
    for (const char* name : {"Abs", "PI ", "pi", "toString", "", "hypot"}) {
        EXPECT_EQ(FindMathMethod(name), nullptr) << name;
        EXPECT_EQ(FindMathConstant(name), nullptr) << name;
    }
    EXPECT_EQ(kMathText, "[object Math]");
}

} // namespace
} // namespace lumox::math
