// A place in the source: the function, and its file and line when the module carries line
// information.
#pragma once

#include <cstdint>
#include <string>

namespace lumox {

struct SourcePosition {
    std::string function = ".main";
    bool hasSource = false;  // false when the function's module had no line information at all
    std::string file;
    std::uint32_t line = 0;
};

} // namespace lumox
