#include "hostlib/ui/ui_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/ui/dialogs_class.h"
#include "hostlib/ui/font_object_class.h"
#include "hostlib/ui/menu_class.h"

namespace lumox {

void RegisterUiClasses(ClassRegistry& registry) {
    registry.entries[REG_DIALOGS] = RegisterDialogsClass;
    registry.entries[REG_FONT_OBJECT] = RegisterFontObjectClass;
    registry.entries[REG_MENU] = RegisterMenuClass;
}

} // namespace lumox
