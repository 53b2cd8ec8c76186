// The one failure of malformed module contents and code: the text goes to the trace sink as a
// warning, then it is raised as a runtime error.
#pragma once

#include <string_view>

namespace lumox {

struct Engine;

inline constexpr std::string_view kBadBytecode = "Unimplemented Lumox Script bytecode";

[[noreturn]] void RaiseBadBytecode(Engine& engine);

} // namespace lumox
