// What the script-visible Math object answers: its methods and read-only constants by name.
//
// Wiring into an engine:
//   - at engine creation call SeedProcessRandomFromClock() (random48.h);
//   - `invoke`: "toString" answers kMathText; otherwise FindMathMethod on the symbol's name, each
//     argument converted with ToNumber into a Number (TAG_INTEGER, TAG_DOUBLE, anything else
//     NaN), the result mapped back kind for kind (Kind::NaN is TAG_NAN);
//   - `property`: FindMathConstant answers a get with the double; a set of a constant is answered
//     and ignored;
//   - no `call` and no `construct`.
#pragma once

#include "engine/builtins/math/math_functions.h"

#include <span>
#include <string_view>

namespace lumox::math {

struct MathMethod {
    std::string_view name;
    Number (*function)(Arguments args);
};

struct MathConstant {
    std::string_view name;
    double value;
};

// The text of Math.toString().
inline constexpr std::string_view kMathText = "[object Math]";

std::span<const MathMethod> MathMethods();
std::span<const MathConstant> MathConstants();

// Null when the object has no method / constant of that (case-sensitive) name.
const MathMethod* FindMathMethod(std::string_view name);
const MathConstant* FindMathConstant(std::string_view name);

} // namespace lumox::math
