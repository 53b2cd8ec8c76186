/*
 * Forwards to the dl functions; the key is the path dladdr reports for an export's address, so an
 * export must be found first, and a failed lookup gives an empty key.
 */
#include "engine/interop/dll/dynamic_library.h"

#include <dlfcn.h>

namespace lumox::interop {

LibraryHandle openLibrary(const std::string& name) { return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* findExport(LibraryHandle library, const std::string& name) { return dlsym(library, name.c_str()); }

void closeLibrary(LibraryHandle library) { dlclose(library); }

std::string libraryKey(LibraryHandle, void* exported) {
    Dl_info info{};
    if (dladdr(exported, &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}

} // namespace lumox::interop
