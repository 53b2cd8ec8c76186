// What the script-visible Math object answers: its methods and read-only constants by name.
// The binding looks a name up here, converts the arguments with ToNumber and calls the function.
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
