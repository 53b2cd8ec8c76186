#include "hostlib/com/server_registration.h"

#include <windows.h>

namespace lumox {

bool CallServerEntry(const std::string& dllPath, ServerEntry entry) {
    HMODULE library = LoadLibraryA(dllPath.c_str());
    if (library == nullptr) return false;
    using Entry = HRESULT(STDAPICALLTYPE*)();
    const char* name = entry == ServerEntry::Register ? "DllRegisterServer" : "DllUnregisterServer";
    const auto function = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    const bool registered = function != nullptr && function() == S_OK;
    FreeLibrary(library);
    return registered;
}

} // namespace lumox
