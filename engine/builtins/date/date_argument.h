// One argument of a Date call, as the binding hands it over: the Date operations look only at
// whether an argument is an integer, a double, a string (then its ANSI text) or anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lumox::date {

struct DateArgument {
    enum class Kind { Integer, Double, String, Other };

    static DateArgument Integer(std::int64_t value) { return {Kind::Integer, value, 0.0, {}}; }
    static DateArgument Double(double value) { return {Kind::Double, 0, value, {}}; }
    static DateArgument String(std::string_view ansiText) { return {Kind::String, 0, 0.0, ansiText}; }
    static DateArgument Other() { return {Kind::Other, 0, 0.0, {}}; }

    // The field an argument supplies: an integer as is, a double floored; nothing otherwise.
    std::optional<double> field() const;

    Kind kind;
    std::int64_t integer;
    double real;
    std::string_view text; // ANSI text of a string; the caller keeps it alive during the call
};

using DateArguments = std::span<const DateArgument>;

} // namespace lumox::date
