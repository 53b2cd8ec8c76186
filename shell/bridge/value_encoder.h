// The XML encoding of script values that the movie's ExternalInterface reads: `<undefined/>`,
// `<null/>`, `<true/>`, `<false/>`, `<number>`, `<string>`, `<array>` and `<object>` with
// `<property id="...">` children. Native objects cross as the number of a reference entry.
#pragma once

#include "engine/value/value.h"

#include <cstddef>
#include <string>

namespace lumox {
struct Engine;
}

namespace lumox::bridge {

class ReferenceTable;

// Values nested deeper than this (and values already on the current path, i.e. cycles) are
// written as `<null/>`, so that encoding always ends and never exhausts the stack.
constexpr std::size_t kMaxEncodeDepth = 256;

// Appends the encoding of value to out. Natives are pinned in references; without a table they
// are written as `<null/>`.
void encodeValue(Engine& engine, const Value& value, ReferenceTable* references, std::u16string& out);
std::u16string encodeValue(Engine& engine, const Value& value, ReferenceTable* references);

// Appends text with & < > " ' replaced by their entities.
void appendEscaped(std::u16string_view text, std::u16string& out);

} // namespace lumox::bridge
