#include "hostlib/net/wire/server_list.h"

#include <algorithm>

namespace lumox::net {

void AppendServerList(std::string_view text, std::vector<std::string>& servers) {
    constexpr std::string_view kSeparators = " ,;\t";
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
        if (end > start) servers.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace lumox::net
