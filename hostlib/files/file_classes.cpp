#include "hostlib/files/file_classes.h"

#include "engine/registry/class_registry.h"

#ifdef _WIN32
#include "hostlib/files/folder_class.h"
#endif

namespace lumox {

void RegisterFileClasses([[maybe_unused]] ClassRegistry& registry) {
#ifdef _WIN32
    registry.entries[REG_FOLDER] = RegisterFolderClass;
#endif
}

} // namespace lumox
