// Base64 with the standard alphabet of RFC 4648 and '=' padding.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumox::crypto {

// One line, padded, no line breaks.
std::string base64Encode(ByteSpan data);

// Skip passes over CR and LF; SkipWhiteSpace also over spaces and tabs (mail bodies carry both).
enum class Base64LineBreaks { Reject, Skip, SkipWhiteSpace };

// None when the text holds a character outside the alphabet (CR and LF are skipped when asked,
// as mail bodies carry them), a '=' anywhere but at the end, or a lone final character. Missing
// padding is accepted.
std::optional<Bytes> base64Decode(std::string_view text,
                                  Base64LineBreaks lineBreaks = Base64LineBreaks::Reject);

} // namespace lumox::crypto
