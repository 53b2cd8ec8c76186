// The shell view command that switches a file dialogue's list to a view mode by name.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumox::ui {

// "ICONS", "LIST", "DETAIL", "TILES"; any other text, or none, gives thumbnails.
std::uint32_t ViewModeCommand(std::string_view mode);

} // namespace lumox::ui
