// The text of a configured list of DNS servers ("a b,c;d<TAB>e"): split at space, comma,
// semicolon and tab, empty pieces dropped, order and duplicates kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumox::net {

void AppendServerList(std::string_view text, std::vector<std::string>& servers);

} // namespace lumox::net
