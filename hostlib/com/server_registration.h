// ActiveXObject.register(dll) and unregister(dll): the server's own DllRegisterServer or
// DllUnregisterServer, with the library loaded only for the call.
#pragma once

#include <string>

namespace lumox {

enum class ServerEntry { Register, Unregister };

// True when the entry exists and answers S_OK.
bool CallServerEntry(const std::string& dllPath, ServerEntry entry);

} // namespace lumox
