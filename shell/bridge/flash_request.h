// The `<invoke name="..." returntype="xml"><arguments>...</arguments></invoke>` texts of
// ExternalInterface: reading a request from the movie, and building one for a movie function.
#pragma once

#include "engine/value/value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox {
struct Engine;
}

namespace lumox::bridge {

class ReferenceTable;

struct FlashRequest {
    // The invoke element's name; none when the text is no invoke request or the name is missing.
    std::optional<std::u16string> name;
    // The argument array of the binding: element 0 holds the count, then the decoded arguments
    // in order (children that fail to decode are left out). A root other than `invoke` is read
    // as a single value.
    std::vector<Value> arguments;

    std::uint32_t count() const { return static_cast<std::uint32_t>(arguments.size() - 1); }
};

// A text that does not parse gives no name and no arguments.
FlashRequest parseRequest(Engine& engine, std::u16string_view xml);

// The request for calling the movie function `name` with the arguments.
std::u16string buildInvoke(Engine& engine, std::u16string_view name, const Value* arguments, std::uint32_t count,
                           ReferenceTable* references);

} // namespace lumox::bridge
