// The test server's module: its instance, the count of live objects and server locks that
// DllCanUnloadNow answers from, and the type information of its own registered type library.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace lxtest {

extern HINSTANCE moduleInstance;

void AddModuleReference();
void ReleaseModuleReference();
bool ModuleInUse();

// The type info of one interface of the server's type library (loaded as registered, or from
// the module's own resource when the library is not registered).
HRESULT LoadServerTypeInfo(REFGUID interfaceId, ITypeInfo** typeInfo);

} // namespace lxtest
