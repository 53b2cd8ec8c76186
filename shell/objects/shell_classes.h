// The shell's script objects in the registration list: the application functions, Window, and
// Application with the window-settings objects. The player calls it once after
// setUpScriptEngine(); installation-hook runs share the list and see no shell services.
//
// Later shell objects join here: the tray, drag-and-drop, clipboard and status-bar objects append
// their registrations to the REG_APPLICATION routine after Behaviour (RegisterApplicationObjects
// in shell_classes.cpp), the movie-control objects fill their own slots.
#pragma once

namespace lumox {
struct ClassRegistry;
}

namespace lumox::objects {

void RegisterShellClasses(ClassRegistry& registry);

} // namespace lumox::objects
