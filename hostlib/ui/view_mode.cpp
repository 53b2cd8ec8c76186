#include "hostlib/ui/view_mode.h"

#include <array>

namespace lumox::ui {
namespace {

struct NamedMode {
    std::string_view name;
    std::uint32_t command;
};

constexpr std::array kModes{
    NamedMode{"ICONS", 0x7029},
    NamedMode{"LIST", 0x702B},
    NamedMode{"DETAIL", 0x702C},
    NamedMode{"TILES", 0x702E},
};
constexpr std::uint32_t kThumbnails = 0x702D;

} // namespace

std::uint32_t ViewModeCommand(std::string_view mode) {
    for (const NamedMode& known : kModes)
        if (known.name == mode) return known.command;
    return kThumbnails;
}

} // namespace lumox::ui
