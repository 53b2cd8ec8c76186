#include "hostlib/ui/file_filter.h"

namespace lumox::ui {

std::string FilterList(std::string_view text) {
    std::string list(text);
    for (char& c : list)
        if (c == '|') c = '\0';
    // The last part's NUL (unless a '|' already gave it), then the list's closing one.
    if (list.empty() || list.back() != '\0') list.push_back('\0');
    list.push_back('\0');
    return list;
}

} // namespace lumox::ui
