/*
 * Points the registry's stream entries at the functions that bind each class; those run later,
 * once per engine. The data file entry is set only on Windows.
 */
#include "hostlib/streams/stream_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/streams/data_file_class.h"
#include "hostlib/streams/file_stream_class.h"
#include "hostlib/streams/string_stream_class.h"

namespace lumox {

void RegisterStreamClasses(ClassRegistry& registry) {
    registry.entries[REG_STREAM] = RegisterFileStreamClass;
    registry.entries[REG_STRING_STREAM] = RegisterStringStreamClass;
#ifdef _WIN32
    registry.entries[REG_DATA_FILE] = RegisterDataFileClass;
#endif
}

} // namespace lumox
