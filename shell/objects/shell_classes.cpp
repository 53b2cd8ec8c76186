#include "shell/objects/shell_classes.h"

#include "engine/registry/class_registry.h"
#include "shell/objects/activex_control_class.h"
#include "shell/objects/application_class.h"
#include "shell/objects/application_functions.h"
#include "shell/objects/desktop_classes.h"
#include "shell/objects/flash_player_class.h"
#include "shell/objects/movie_clip_class.h"
#include "shell/objects/settings_classes.h"
#include "shell/objects/window_class.h"

namespace lumox::objects {
namespace {

// Application, the settings objects, then the desktop objects, in that order.
void RegisterApplicationObjects(Engine& engine) {
    RegisterApplicationClass(engine);
    RegisterAppearanceClass(engine);
    RegisterSizeAndPosClass(engine);
    RegisterInteractionClass(engine);
    RegisterBehaviourClass(engine);
    RegisterSysTrayClass(engine);
    RegisterDragDropClass(engine);
    RegisterClipboardClass(engine);
    RegisterStatusBarClass(engine);
}

} // namespace

void RegisterShellClasses(ClassRegistry& registry) {
    registry.entries[REG_CREATE_CONTROL] = RegisterCreateControl;
    registry.entries[REG_FLASH_PLAYER] = RegisterFlashPlayerClass;
    registry.entries[REG_MOVIE_CLIP] = RegisterMovieClipClass;
    registry.entries[REG_APPLICATION_FUNCTIONS] = RegisterApplicationFunctions;
    registry.entries[REG_WINDOW] = RegisterWindowClass;
    registry.entries[REG_APPLICATION] = RegisterApplicationObjects;
}

} // namespace lumox::objects
