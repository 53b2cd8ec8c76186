/*
 * Implements the String methods as functions over a receiver and an argument array, found by name
 * through a table. A method checks and converts its arguments, turns positions into a range within
 * the receiver's length, and only then reads the text and builds the result. Searching, replacing
 * and splitting go to the text functions for string arguments and to the RegExp functions for
 * RegExp objects. Unsuitable arguments can give a fixed result such as an empty string, -1, NaN or
 * an empty array.
 */
#include "engine/builtins/string/string_methods.h"

#include "engine/arrays/array_record.h"
#include "engine/builtins/array/string_array.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/regexp/regexp_class.h"
#include "engine/builtins/string/text_functions.h"
#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace lumox {
namespace {

constexpr std::uint32_t kDefaultSplitLimit = 2147483647;

// A view into the receiver's record, not a copy, so take it after the last conversion that may run
// a script.
std::u16string_view Text(const Value& self) { return self.as.string->view(); }
// Signed 64-bit, so that adding a negative position to the length gives a negative number instead
// of wrapping.
std::int64_t Length(const Value& self) { return self.as.string->length; }

Value NewText(Engine& engine, std::u16string_view text) { return StringFromWide(engine, text); }

// ToString of argument i as host text; "" when absent.
std::u16string ArgumentText(Engine& engine, const Value* args, std::int64_t i) {
    const Value* value = ArgumentAt(args, i);
    if (value == nullptr) return {};
    return StringToWide(ToString(engine, *value));
}

// Does not convert: an argument of another type counts as absent.
const Value* StringArgument(const Value* args, std::int64_t i) {
    const Value* value = ArgumentAt(args, i);
    return value != nullptr && value->tag == TAG_STRING ? value : nullptr;
}

// A negative position counts from the length (clamped at 0); beyond the length means the length.
std::int64_t ClampFromLength(std::int64_t position, std::int64_t length) {
    // With length 5, position -3 gives 2 and -9 gives 0; on the line below, 9 gives 5.
    if (position < 0) return std::max<std::int64_t>(0, length + position);
    return std::min(position, length);
}

Value CharAt(Engine& engine, const Value& self, Value* args) {
    const std::optional<std::int64_t> i = IntegerArgument(args, 1);
    if (!i || *i < 0 || *i >= Length(self)) return NewText(engine, u"");
    return NewText(engine, Text(self).substr(static_cast<std::size_t>(*i), 1));
}

// Without an argument the first unit is read, whereas charAt then gives "". An argument that is
// not an integer gives NaN, as does a position outside the text.
Value CharCodeAt(Engine&, const Value& self, Value* args) {
    std::int64_t i = 0;
    if (ArgumentCount(args) >= 1) {
        if (args[1].tag != TAG_INTEGER) return Value::NaN();
        i = args[1].as.integer;
    }
    if (i < 0 || i >= Length(self)) return Value::NaN();
    return Value::Integer(Text(self)[static_cast<std::size_t>(i)]);
}

Value Concat(Engine& engine, const Value& self, Value* args) {
    std::u16string tail;
    // The whole tail is built before the receiver is touched, since each conversion may run a
    // script that changes it.
    for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) tail += ArgumentText(engine, args, i);
    return AppendToString(engine, self.as.string, tail);
}

Value FromCharCode(Engine& engine, const Value&, Value* args) { return StringFromCharCodes(engine, args); }

Value IndexOf(Engine& engine, const Value& self, Value* args) {
    if (ArgumentCount(args) < 1) return Value::Integer(-1);
    const std::u16string needle = ArgumentText(engine, args, 1);
    const std::int64_t from = IntegerArgument(args, 2).value_or(0);
    // text::IndexOf must not get a negative start, and a negative one is not counted from the end
    // here.
    if (from < 0) return Value::Integer(-1);
    return Value::Integer(text::IndexOf(Text(self), needle, from));
}

Value LastIndexOf(Engine& engine, const Value& self, Value* args) {
    if (ArgumentCount(args) < 1) return Value::Integer(-1);
    const std::u16string needle = ArgumentText(engine, args, 1);
    const std::optional<std::int64_t> from = IntegerArgument(args, 2);
    if (from && *from < 0) return Value::Integer(-1);
    // Without an integer start the search begins at the length, so the whole text is covered.
    return Value::Integer(text::LastIndexOf(Text(self), needle, from.value_or(Length(self))));
}

Value Match(Engine& engine, const Value& self, Value* args) {
    const Value* re = ArgumentAt(args, 1);
    // A string argument is not turned into a pattern; anything but a RegExp object gives an empty
    // array.
    if (re == nullptr || RegExpOf(*re) == nullptr) return Value::Array(NewArray(engine));
    Value result;
    RegExpMatch(engine, Text(self), *re, result);
    return result;
}

Value Replace(Engine& engine, const Value& self, Value* args) {
    const Value* pattern = ArgumentAt(args, 1);
    const Value* replacement = StringArgument(args, 2);
    if (pattern == nullptr || replacement == nullptr) return NewText(engine, u"");
    // A string pattern is matched literally, and a true third argument replaces every occurrence.
    // Template units such as "$&" have a meaning only on the RegExp path below.
    if (pattern->tag == TAG_STRING) {
        const Value* all = ArgumentAt(args, 3);
        return NewText(engine, text::ReplaceText(Text(self), Text(*pattern), Text(*replacement),
                                                 all != nullptr && ToBoolean(*all)));
    }
    if (RegExpOf(*pattern) == nullptr) return NewText(engine, u"");
    Value result;
    RegExpReplace(engine, Text(self), *pattern, Text(*replacement), result);
    return result;
}

Value Search(Engine& engine, const Value& self, Value* args) {
    const Value* x = ArgumentAt(args, 1);
    if (x == nullptr) return Value::Integer(-1);
    // The string is plain text, not a pattern: "." finds a full stop.
    if (x->tag == TAG_STRING) return Value::Integer(text::IndexOf(Text(self), Text(*x), 0));
    if (RegExpOf(*x) == nullptr) return Value::Integer(-1);
    Value result;
    RegExpSearch(engine, Text(self), *x, result);
    return result;
}

// Both ends may count from the length: "hello".slice(-3, -1) has begin 2 and end 4 and gives "ll".
// A second argument that is present but not an integer gives "", while a missing one means the
// length.
Value Slice(Engine& engine, const Value& self, Value* args) {
    const std::optional<std::int64_t> start = IntegerArgument(args, 1);
    if (!start) return NewText(engine, u"");
    std::int64_t end = Length(self);
    if (ArgumentCount(args) >= 2) {
        if (args[2].tag != TAG_INTEGER) return NewText(engine, u"");
        end = ClampFromLength(args[2].as.integer, Length(self));
    }
    const std::int64_t begin = ClampFromLength(*start, Length(self));
    if (begin > end) return NewText(engine, u"");
    return NewText(engine, Text(self).substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

// A limit is taken as an unsigned 32-bit number, so a negative integer acts as a very large one.
Value Split(Engine& engine, const Value& self, Value* args) {
    const std::optional<std::int64_t> limitArgument = IntegerArgument(args, 2);
    // The cast keeps the low 32 bits: -1 becomes 4294967295, and 0 stays 0, which asks for no
    // parts.
    const std::uint32_t limit = limitArgument ? static_cast<std::uint32_t>(*limitArgument) : kDefaultSplitLimit;
    const Value* separator = ArgumentAt(args, 1);
    if (separator != nullptr && separator->tag == TAG_STRING) {
        return NewStringArray(engine, text::SplitText(Text(self), Text(*separator), limit));
    }
    if (separator != nullptr && RegExpOf(*separator) != nullptr) {
        Value result;
        RegExpSplit(engine, Text(self), *separator, limit, result);
        return result;
    }
    // No separator, or one that is neither string nor RegExp, gives the whole text as the single
    // part; limit is not applied.
    return NewStringArray(engine, {std::u16string(Text(self))});
}

Value Substr(Engine& engine, const Value& self, Value* args) {
    const std::optional<std::int64_t> start = IntegerArgument(args, 1);
    if (!start) return NewText(engine, u"");
    const std::int64_t begin = ClampFromLength(*start, Length(self));
    const std::int64_t count = std::max<std::int64_t>(0, IntegerArgument(args, 2).value_or(Length(self)));
    // Capping count at the length before adding keeps the sum small, and begin never exceeds the
    // length, so end is never below begin. "hello".substr(-4, 2) has begin 1 and end 3 and gives
    // "el".
    const std::int64_t end = std::min(Length(self), begin + std::min(count, Length(self)));
    return NewText(engine, Text(self).substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

// Unlike slice, a negative start means 0. Crossed ends are not swapped: "hello".substring(3, 1)
// gives "". As end is at most the length, the same test catches a start beyond the text.
Value Substring(Engine& engine, const Value& self, Value* args) {
    const std::optional<std::int64_t> start = IntegerArgument(args, 1);
    if (!start) return NewText(engine, u"");
    const std::int64_t begin = std::max<std::int64_t>(0, *start);
    const std::int64_t end = std::min(Length(self), IntegerArgument(args, 2).value_or(Length(self)));
    if (begin > end) return NewText(engine, u"");
    return NewText(engine, Text(self).substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

Value ToLowerCase(Engine& engine, const Value& self, Value*) { return NewText(engine, text::ToLowerCase(Text(self))); }
Value ToUpperCase(Engine& engine, const Value& self, Value*) { return NewText(engine, text::ToUpperCase(Text(self))); }

struct NamedMethod {
    std::string_view name;
    StringMethod method;
};

// The names must be spelled as in the String class's name list, since registration looks them up
// here by exact text.
constexpr std::array<NamedMethod, 15> kMethods = {{
    {"charAt", CharAt},
    {"charCodeAt", CharCodeAt},
    {"concat", Concat},
    {"fromCharCode", FromCharCode},
    {"indexOf", IndexOf},
    {"lastIndexOf", LastIndexOf},
    {"match", Match},
    {"replace", Replace},
    {"search", Search},
    {"slice", Slice},
    {"split", Split},
    {"substr", Substr},
    {"substring", Substring},
    {"toLowerCase", ToLowerCase},
    {"toUpperCase", ToUpperCase},
}};

// Keeps the low 16 bits of the number: 65601 is 65536 + 65 and gives "A". A string is read as a
// decimal number, so "65" gives "A" too, and other types give the unit 0.
char16_t CharCodeOf(const Value& value) {
    switch (value.tag) {
    case TAG_INTEGER: return static_cast<char16_t>(value.as.integer);
    case TAG_STRING: return static_cast<char16_t>(text::LeadingDecimal(value.as.string->view()));
    case TAG_DOUBLE: return static_cast<char16_t>(TruncateToInt64(value.as.real));
    default: return 0;
    }
}

} // namespace

StringMethod FindStringMethod(std::string_view name) {
    for (const NamedMethod& m : kMethods) {
        if (m.name == name) return m.method;
    }
    return nullptr;
}

// One unit per argument, so a character beyond 0xFFFF takes two arguments, its surrogate halves.
// No arguments give "".
Value StringFromCharCodes(Engine& engine, Value* args) {
    std::u16string units;
    for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) units += CharCodeOf(args[i]);
    return NewText(engine, units);
}

} // namespace lumox
