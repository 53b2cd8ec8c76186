/*
 * Recognises names made of the prefix and digits, and shifts their number by a base.
 */
#include "engine/module/anonymous_names.h"

namespace lumox {

namespace {
constexpr std::string_view kPrefix = "@F_";
}

bool IsAnonymousName(std::string_view name) {
    // The prefix alone is not enough; at least one digit must follow.
    if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return false;
    for (char c : name.substr(kPrefix.size())) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string RenumberAnonymous(std::string_view name, std::uint32_t base) {
    if (!IsAnonymousName(name)) return std::string(name);
    std::uint32_t number = 0;
    // With base 10, "@F_7" becomes "@F_17"; sums wrap at 2^32.
    for (char c : name.substr(kPrefix.size())) number = number * 10 + static_cast<std::uint32_t>(c - '0');
    return std::string(kPrefix) + std::to_string(number + base);
}

} // namespace lumox
