// Anonymous functions are named "@F_" and a number counted from 0 within their module. Loading
// adds the engine's anonymous-function counter to that number, so that the functions of
// successive modules stay apart in the one global namespace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumox {

// "@F_" followed by one or more decimal digits.
bool IsAnonymousName(std::string_view name);
// "@F_<number + base>" (32-bit, "%u"); other names unchanged.
std::string RenumberAnonymous(std::string_view name, std::uint32_t base);

} // namespace lumox
