#include "hostlib/host_classes.h"

#include "engine/builtins/builtin_classes.h"
#include "engine/registry/class_registry.h"
#include "hostlib/crypto/encryption_class.h"
#include "hostlib/streams/stream_classes.h"

#ifdef _WIN32
#include "hostlib/registry/registry_classes.h"
#include "hostlib/system/system_classes.h"
#include "hostlib/ui/ui_classes.h"
#endif

namespace lumox {

void FillHostFamilyEntries(ClassRegistry& registry) {
    // Portable families.
    RegisterStreamClasses(registry);
    RegisterCryptoClasses(registry);
#ifdef _WIN32
    // Families that need Windows.
    RegisterRegistryClasses(registry);
    RegisterSystemClasses(registry);
    RegisterUiClasses(registry);
#endif
}

void FillHostClassEntries(ClassRegistry& registry) {
    FillBuiltinEntries(registry);
    FillHostFamilyEntries(registry);
}

} // namespace lumox
