/*
 * Walks a block entry by entry and copies out the names, so the block may be freed afterwards; a
 * null block gives none.
 */
#include "hostlib/system/environment_block.h"

#include <cstring>
#include <string_view>

namespace lumox::system {

std::vector<std::string> EnvironmentNames(const char* block) {
    std::vector<std::string> names;
    if (block == nullptr) return names;
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
        const std::string_view text(entry);
        const std::size_t end = text.find('=', 1);  // a leading '=' belongs to the name
        // For "=" alone, `end` is npos and substr keeps the whole entry.
        names.emplace_back(text.substr(0, end));
    }
    return names;
}

} // namespace lumox::system
