/*
 * Turns one cell of a native's argument array into an optional C++ value. Each reader gets the
 * cell through ArgumentAt, which checks the index against the count, and tests the tag before it
 * reads the union. Missing and mistyped arguments therefore look the same to the caller.
 */
#include "engine/binding/arguments.h"

#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"

#include <limits>

namespace lumox {

std::optional<std::string> AnsiArgument(const Value* args, std::int64_t i) {
    const Value* v = ArgumentAt(args, i);
    if (v == nullptr || v->tag != TAG_STRING) return std::nullopt;
    return StringToAnsi(*v);
}

std::optional<std::u16string> WideArgument(const Value* args, std::int64_t i) {
    const Value* v = ArgumentAt(args, i);
    if (v == nullptr || v->tag != TAG_STRING) return std::nullopt;
    return StringToWide(*v);
}

std::optional<std::int64_t> IntegerArgument(const Value* args, std::int64_t i) {
    const Value* v = ArgumentAt(args, i);
    if (v == nullptr || v->tag != TAG_INTEGER) return std::nullopt;
    return v->as.integer;
}

// An integer cell is returned directly and never goes through a double, which would lose digits
// above 2^53.
std::optional<std::int64_t> TruncatedArgument(const Value* args, std::int64_t i) {
    const Value* v = ArgumentAt(args, i);
    if (v == nullptr) return std::nullopt;
    if (v->tag == TAG_INTEGER) return v->as.integer;
    if (v->tag == TAG_DOUBLE) return TruncateToInt64(v->as.real);
    return std::nullopt;
}

std::optional<double> NumberArgument(const Value* args, std::int64_t i) {
    const Value* v = ArgumentAt(args, i);
    if (v == nullptr) return std::nullopt;
    // Large integers round here: 9007199254740993 reads as 9007199254740992.
    if (v->tag == TAG_INTEGER) return double(v->as.integer);
    if (v->tag == TAG_DOUBLE) return v->as.real;
    // NaN has a tag of its own, so the value is made here and not read from the cell.
    if (v->tag == TAG_NAN) return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

std::optional<bool> BooleanArgument(const Value* args, std::int64_t i) {
    const Value* v = ArgumentAt(args, i);
    if (v == nullptr || v->tag != TAG_BOOLEAN) return std::nullopt;
    return v->as.boolean != 0;
}

} // namespace lumox
