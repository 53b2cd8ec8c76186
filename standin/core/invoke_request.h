// The two things the stand-in needs from a CallFunction request
// <invoke name="NAME" returntype="xml"><arguments>ARG ...</arguments></invoke>:
// the function name and the first argument element as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::standin {

struct InvokeRequest {
    std::string name;
    std::optional<std::string> firstArgument; // the whole element, e.g. "<string>hi</string>"
};

std::optional<InvokeRequest> ParseInvokeRequest(std::string_view xml);

} // namespace lumox::standin
