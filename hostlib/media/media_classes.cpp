/*
 * Puts three registration functions into their slots of the registry's entry table; they are only
 * stored here, not called, and other slots stay untouched.
 */
#include "hostlib/media/media_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/media/directx_class.h"
#include "hostlib/media/mci_class.h"
#include "hostlib/media/sound_class.h"

namespace lumox {

void RegisterMediaClasses(ClassRegistry& registry) {
    registry.entries[REG_MCI] = RegisterMciClass;
    registry.entries[REG_SOUND] = RegisterSoundClasses;
    registry.entries[REG_DIRECTX] = RegisterDirectXClasses;  // with Joystick
}

} // namespace lumox
