/*
 * Holds the name tables of the Math object and finds entries in them. The Math class walks the
 * spans to intern the names, then looks up each requested method or constant by name. The tables
 * are constant and live as long as the program, so the spans and returned pointers stay valid.
 */
#include "engine/builtins/math/math_object.h"

#include <algorithm>
#include <array>

namespace lumox::math {
namespace {

// The array takes its size from the entries, so a new method needs only a row here to be found by
// name.
constexpr std::array kMethods{
    MathMethod{"abs", Abs},     MathMethod{"acos", Acos},   MathMethod{"asin", Asin},
    MathMethod{"atan", Atan},   MathMethod{"atan2", Atan2}, MathMethod{"ceil", Ceil},
    MathMethod{"cos", Cos},     MathMethod{"exp", Exp},     MathMethod{"floor", Floor},
    MathMethod{"log", Log},     MathMethod{"max", Max},     MathMethod{"min", Min},
    MathMethod{"pow", Pow},     MathMethod{"random", Random}, MathMethod{"round", Round},
    MathMethod{"sin", Sin},     MathMethod{"sqrt", Sqrt},   MathMethod{"tan", Tan},
};

constexpr std::array kConstants{
    MathConstant{"E", 2.718281828459045},        MathConstant{"LN10", 2.302585092994046},
    MathConstant{"LN2", 0.6931471805599453},     MathConstant{"LOG10E", 0.4342944819032518},
    MathConstant{"LOG2E", 1.4426950408889634},   MathConstant{"PI", 3.141592653589793},
    MathConstant{"SQRT1_2", 0.7071067811865476}, MathConstant{"SQRT2", 1.4142135623730951},
};

// Linear search with exact, case-sensitive comparison: "Abs" finds nothing and gives null. The
// return type follows the table's element, so one template serves both tables.
template <typename Table>
auto FindByName(const Table& table, std::string_view name) -> decltype(&table[0]) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [name](const auto& entry) { return entry.name == name; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace

std::span<const MathMethod> MathMethods() { return kMethods; }
std::span<const MathConstant> MathConstants() { return kConstants; }

const MathMethod* FindMathMethod(std::string_view name) { return FindByName(kMethods, name); }
const MathConstant* FindMathConstant(std::string_view name) { return FindByName(kConstants, name); }

} // namespace lumox::math
