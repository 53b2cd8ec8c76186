#include "hostlib/files/file_classes.h"

#include "engine/registry/class_registry.h"

#ifdef _WIN32
#include "hostlib/files/disk_info_class.h"
#include "hostlib/files/drive_class.h"
#include "hostlib/files/folder_class.h"
#endif

namespace lumox {

void RegisterFileClasses([[maybe_unused]] ClassRegistry& registry) {
#ifdef _WIN32
    registry.entries[REG_FOLDER] = RegisterFolderClass;
    registry.entries[REG_DRIVE] = RegisterDriveClass;
    registry.entries[REG_DISK_INFO] = RegisterDiskInfoClass;
#endif
}

} // namespace lumox
