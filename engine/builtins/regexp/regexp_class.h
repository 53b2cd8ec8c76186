// The RegExp class of the engine: construction and the call of the class, the call of an
// instance (as exec), the methods exec, test, compile and toString, the properties of the objects
// and of the engine-wide last-match record, and the four searches the String methods hand over.
// The class's user data is the engine's RegExpState (names, the last input, the match record).
#pragma once

#include "engine/builtins/regexp/regexp_object.h"
#include "engine/value/value.h"

#include <cstdint>
#include <string_view>

namespace lumox {

struct Engine;

// Interns the names, makes the class, binds the global `RegExp` and installs the factory that
// turns regular-expression constants of loaded modules into RegExp objects.
void RegisterRegExpClass(Engine& engine);

// NewRegExp for module constants: a RegExp object of the class held by the global `RegExp` in
// result, or null (and the warning "RegExp runtime error: ...") when the pattern does not
// compile. (new RegExp and RegExp() make objects of the class they were called on.)
void NewRegExp(Engine& engine, std::u16string_view pattern, regexp::Flags flags, Value& result);

// The regular-expression object behind value: non-null only for a RegExp object that has an
// instance (not for the class object).
regexp::RegExp* RegExpOf(const Value& value);

// The searches of text.match(re), text.replace(re, replacement), text.search(re) and
// text.split(re, limit); regexpValue must be a value RegExpOf accepts.
void RegExpMatch(Engine& engine, std::u16string_view text, const Value& regexpValue, Value& result);
void RegExpReplace(Engine& engine, std::u16string_view text, const Value& regexpValue,
                   std::u16string_view replacement, Value& result);
void RegExpSearch(Engine& engine, std::u16string_view text, const Value& regexpValue, Value& result);
void RegExpSplit(Engine& engine, std::u16string_view text, const Value& regexpValue, std::uint32_t limit,
                 Value& result);

} // namespace lumox
