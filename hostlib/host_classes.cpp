#include "hostlib/host_classes.h"

#include "engine/builtins/builtin_classes.h"
#include "engine/registry/class_registry.h"
#include "hostlib/crypto/encryption_class.h"
#include "hostlib/files/file_classes.h"
#include "hostlib/image/image_classes.h"
#include "hostlib/mail/mail_classes.h"
#include "hostlib/streams/stream_classes.h"

#ifdef _WIN32
#include "hostlib/com/com_classes.h"
#include "hostlib/net/net_classes.h"
#include "hostlib/media/media_classes.h"
#include "hostlib/registry/registry_classes.h"
#include "hostlib/system/system_classes.h"
#include "hostlib/ui/ui_classes.h"
#endif

namespace lumox {

void FillHostFamilyEntries(ClassRegistry& registry) {
    // Portable families.
    RegisterStreamClasses(registry);
    RegisterCryptoClasses(registry);
    RegisterFileClasses(registry);  // its Windows classes only in the win32 tree
    RegisterMailClasses(registry);
    RegisterImageClasses(registry);
#ifdef _WIN32
    // Families that need Windows.
    RegisterComClasses(registry);
    RegisterNetClasses(registry);
    RegisterRegistryClasses(registry);
    RegisterSystemClasses(registry);
    RegisterUiClasses(registry);
    RegisterMediaClasses(registry);
#endif
}

void FillHostClassEntries(ClassRegistry& registry) {
    FillBuiltinEntries(registry);
    FillHostFamilyEntries(registry);
}

} // namespace lumox
