/*
 * Splits a buffer at its NULs until an empty part closes the list, and gives nothing when the
 * buffer ends first.
 */
#include "hostlib/ui/selection_parts.h"

namespace lumox::ui {

std::optional<std::vector<std::string>> SelectionParts(std::string_view buffer) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < buffer.size() && buffer[start] != '\0') {
        const std::size_t end = buffer.find('\0', start);
        // Another byte must follow the NUL: "a\0" is refused, "a\0\0" gives one part.
        if (end == std::string_view::npos || end + 1 >= buffer.size()) return std::nullopt;
        parts.emplace_back(buffer.substr(start, end - start));
        start = end + 1;
    }
    if (start >= buffer.size()) return std::nullopt;  // not even the closing NUL
    return parts;
}

} // namespace lumox::ui
