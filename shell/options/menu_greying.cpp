#include "shell/options/menu_greying.h"

#include "shell/mainframe/layout/window_styles.h"

namespace lumox::options {
namespace {

void enableCommand(HMENU menu, UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

} // namespace

void greyUnavailableCommands(HMENU menu, std::uint32_t borderStyle, std::uint32_t borderIcons, bool restorable) {
    using namespace mainframe;
    enableCommand(menu, SC_RESTORE, restorable);
    enableCommand(menu, SC_SIZE, (borderStyle & kBorderResizable) != 0);
    enableCommand(menu, SC_MAXIMIZE, (borderIcons & kIconMaximize) && !(borderStyle & kBorderNone));
    enableCommand(menu, SC_MINIMIZE, (borderIcons & kIconMinimize) != 0);
}

} // namespace lumox::options
