// Reading the movie's XML values back into script values. Entities are decoded by the XML reader,
// once, while it reads the text; the content handed over here is final and is not decoded again,
// so a movie string "&amp;lt;" arrives as the four characters "&lt;".
#pragma once

#include "engine/value/value.h"
#include "engine/xml/xml_document.h"

#include <cstddef>
#include <string_view>

namespace lumox {
struct Engine;
}

namespace lumox::bridge {

// A value with anything nested deeper than this fails to decode as a whole.
constexpr std::size_t kMaxDecodeDepth = 256;

// One element: false (out untouched) for an unknown element or one nested too deeply; inside an
// array or object such a value is skipped.
bool decodeValue(Engine& engine, const xml::Element& element, Value& out);

// A whole reply text read as one value: undefined when it does not parse or does not decode.
Value decodeReply(Engine& engine, std::u16string_view text);

} // namespace lumox::bridge
