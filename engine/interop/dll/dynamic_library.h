// Loading libraries and finding their exports: LoadLibraryA / GetProcAddress / FreeLibrary in
// the win32 build, dlopen / dlsym / dlclose in the native build.
#pragma once

#include <string>

namespace lumox::interop {

using LibraryHandle = void*;

// Null when the library cannot be loaded.
LibraryHandle openLibrary(const std::string& name);
// Null when the library has no such export.
void* findExport(LibraryHandle library, const std::string& name);
void closeLibrary(LibraryHandle library);
// The key of a loaded library: its file name in short form, lower-cased (win32), or the path it
// was loaded from (native); `exported` is one of its exports.
std::string libraryKey(LibraryHandle library, void* exported);

} // namespace lumox::interop
