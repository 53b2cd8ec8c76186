// The server's exports: the class object, unloading, and its registration (class id, ProgID and
// the type library embedded in the module as resource TYPELIB 1).
#include <initguid.h>

#include "class_factory.h"
#include "lx_test_server.h"
#include "server_module.h"

#include <olectl.h>
#include <shlwapi.h>

#include <string>

namespace {

lxtest::ClassFactory factory;

std::wstring GuidText(REFGUID guid) {
    wchar_t text[40];
    return StringFromGUID2(guid, text, 40) > 0 ? text : L"";
}

bool SetKeyValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    const LONG set = RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
    return set == ERROR_SUCCESS;
}

std::wstring ModulePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(lxtest::moduleInstance, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

std::wstring ClassKey() { return L"CLSID\\" + GuidText(CLSID_LxTest); }

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        lxtest::moduleInstance = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(classId, CLSID_LxTest)) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow() { return lxtest::ModuleInUse() ? S_FALSE : S_OK; }

STDAPI DllRegisterServer() {
    const std::wstring classKey = ClassKey();
    const std::wstring path = ModulePath();
    if (path.empty()) return E_FAIL;
    const std::wstring progId = LX_PROGID;
    const bool written = SetKeyValue(classKey, nullptr, L"Lumox test object") &&
                         SetKeyValue(classKey + L"\\InprocServer32", nullptr, path) &&
                         SetKeyValue(classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
                         SetKeyValue(classKey + L"\\ProgID", nullptr, progId) &&
                         SetKeyValue(classKey + L"\\TypeLib", nullptr, GuidText(LIBID_LxTestServerLib)) &&
                         SetKeyValue(progId + L"\\CLSID", nullptr, GuidText(CLSID_LxTest));
    if (!written) return SELFREG_E_CLASS;
    ITypeLib* library = nullptr;
    const HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &library);
    if (FAILED(hr)) return SELFREG_E_TYPELIB;
    library->Release();
    return S_OK;
}

STDAPI DllUnregisterServer() {
    const std::wstring classKey = ClassKey();
    UnRegisterTypeLib(LIBID_LxTestServerLib, 1, 0, LOCALE_NEUTRAL, SYS_WIN32);
    const std::wstring progId = LX_PROGID;
    const LONG progIdGone = SHDeleteKeyW(HKEY_CLASSES_ROOT, progId.c_str());
    const LONG classGone = SHDeleteKeyW(HKEY_CLASSES_ROOT, classKey.c_str());
    const auto gone = [](LONG status) { return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND; };
    return gone(progIdGone) && gone(classGone) ? S_OK : SELFREG_E_CLASS;
}

// LoadRegTypeLib of the server's own library, nothing else: S_OK only while it is registered, or
// while the module's import of LoadRegTypeLib leads to a handler that finds it.
STDAPI LxLoadRegisteredTypeLibrary() {
    ITypeLib* library = nullptr;
    const HRESULT hr = LoadRegTypeLib(LIBID_LxTestServerLib, 1, 0, LOCALE_NEUTRAL, &library);
    if (library != nullptr) library->Release();
    return hr;
}
