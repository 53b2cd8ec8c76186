/*
 * Forwards to the Windows loader and builds a library's key from its module path, so that
 * different spellings of one file's name give the same key.
 */
#include "engine/interop/dll/dynamic_library.h"

#include <windows.h>

#include <cctype>

namespace lumox::interop {

LibraryHandle openLibrary(const std::string& name) { return LoadLibraryA(name.c_str()); }

void* findExport(LibraryHandle library, const std::string& name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
}

void closeLibrary(LibraryHandle library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::string libraryKey(LibraryHandle library, void*) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(library), path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, so the key stays empty.
    if (length == 0 || length >= MAX_PATH) return {};
    char shortPath[MAX_PATH];
    const DWORD shortLength = GetShortPathNameA(path, shortPath, MAX_PATH);
    // The long path serves where no short form is available.
    std::string key = shortLength > 0 && shortLength < MAX_PATH ? std::string(shortPath, shortLength)
                                                                : std::string(path, length);
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace lumox::interop
