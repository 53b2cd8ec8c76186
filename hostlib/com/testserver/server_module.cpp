#include "server_module.h"

#include "lx_test_server.h"

namespace lxtest {

HINSTANCE moduleInstance = nullptr;

namespace {
LONG moduleReferences = 0;
} // namespace

void AddModuleReference() { InterlockedIncrement(&moduleReferences); }
void ReleaseModuleReference() { InterlockedDecrement(&moduleReferences); }
bool ModuleInUse() { return moduleReferences != 0; }

HRESULT LoadServerTypeInfo(REFGUID interfaceId, ITypeInfo** typeInfo) {
    *typeInfo = nullptr;
    ITypeLib* library = nullptr;
    HRESULT hr = LoadRegTypeLib(LIBID_LxTestServerLib, 1, 0, LOCALE_NEUTRAL, &library);
    if (FAILED(hr)) {
        WCHAR path[MAX_PATH];
        const DWORD length = GetModuleFileNameW(moduleInstance, path, MAX_PATH);
        if (length == 0 || length == MAX_PATH) return hr;
        hr = LoadTypeLibEx(path, REGKIND_NONE, &library);
        if (FAILED(hr)) return hr;
    }
    hr = library->GetTypeInfoOfGuid(interfaceId, typeInfo);
    library->Release();
    return hr;
}

} // namespace lxtest
