/*
 * Writes and removes the class's keys under HKEY_CLASSES_ROOT. Both directions build the same
 * CLSID path from kControlClass, and registering gives SELFREG_E_CLASS when the module path is
 * empty or a write fails.
 */
#include "standin/ocx/registration.h"

#include <olectl.h>

#include <string>

#include "standin/ocx/identifiers.h"
#include "standin/ocx/module.h"

namespace lumox::standin {

namespace {

std::wstring ClassKeyPath() {
    wchar_t clsid[40] = {};
    StringFromGUID2(kControlClass, clsid, 40);
    return std::wstring(L"CLSID\\") + clsid;
}

// A null name sets the key's default value. The size counts the terminating null, as REG_SZ needs:
// "Apartment" takes (9 + 1) * 2 = 20 bytes.
bool SetKey(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

} // namespace

HRESULT RegisterControlClass() {
    const std::wstring base = ClassKeyPath();
    const std::wstring path = ModulePath();
    if (path.empty())
        return SELFREG_E_CLASS;
    const bool ok = SetKey(base, nullptr, L"Lumox stand-in movie control (test component)") &&
                    SetKey(base + L"\\InprocServer32", nullptr, path) &&
                    SetKey(base + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
                    SetKey(base + L"\\Control", nullptr, L"");
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterControlClass() {
    const std::wstring base = ClassKeyPath();
    // RegDeleteKeyW refuses a key with subkeys, so the class key goes last. Results are ignored,
    // so unregistering twice succeeds too.
    for (const wchar_t* sub : {L"\\InprocServer32", L"\\Control", L""})
        RegDeleteKeyW(HKEY_CLASSES_ROOT, (base + sub).c_str());
    return S_OK;
}

} // namespace lumox::standin
