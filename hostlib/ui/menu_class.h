// Menu: menu bars and pop-up menus built by script, with string command names, icons,
// accelerators and the process-wide onCommand and onUpdateItem handlers.
#pragma once

namespace lumox {

struct Engine;

void RegisterMenuClass(Engine& engine);

} // namespace lumox
