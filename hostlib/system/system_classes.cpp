/*
 * Stores the registration function of each system class in its own slot of the registry. The
 * functions are only stored here, not called, so running this creates no class and needs no
 * engine.
 */
#include "hostlib/system/system_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/system/pconn_class.h"
#include "hostlib/system/shell_class.h"
#include "hostlib/system/shortcut_class.h"
#include "hostlib/system/sys_info_class.h"
#include "hostlib/system/url_shortcut_class.h"

namespace lumox {

void RegisterSystemClasses(ClassRegistry& registry) {
    registry.entries[REG_SYS_INFO] = RegisterSysInfoClass;
    registry.entries[REG_PCONN] = RegisterPConnClass;
    registry.entries[REG_SHELL] = RegisterShellClass;
    registry.entries[REG_SHORTCUT] = RegisterShortcutClass;
    registry.entries[REG_URL_SHORTCUT] = RegisterUrlShortcutClass;
}

} // namespace lumox
