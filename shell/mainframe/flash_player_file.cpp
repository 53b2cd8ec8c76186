/*
 * Chooses the file to load the control from, trying the packaged file first and the registry
 * second. A packaged file must pass isControlFile; a registered path is returned without that
 * test. An empty result means that neither source gave a path.
 */
#include "shell/mainframe/flash_player_file.h"

#include "framework/handles/unique_handle.h"
#include "shell/mainframe/ansi_text.h"

#include <objbase.h>

#include <vector>

namespace lumox::mainframe {

using framework::UniqueModule;
using framework::UniqueRegistryKey;

bool isControlFile(const std::wstring& path) {
    if (path.empty()) return false;
    // Mapped without its imports resolved and without DllMain: only the export table is read.
    UniqueModule module(LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
    return module && GetProcAddress(module.get(), "DllGetClassObject") != nullptr;
}

std::wstring registeredControlFile(const CLSID& classId) {
    // A GUID's text form takes 38 characters and a terminator, so it fits.
    wchar_t guid[40];
    if (StringFromGUID2(classId, guid, 40) == 0) return {};
    const std::wstring keyName = std::wstring(L"CLSID\\") + guid + L"\\InprocServer32";
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return {};
    UniqueRegistryKey key(raw);
    DWORD type = 0, bytes = 0;
    // The first query fetches only type and size, so a value that is no string, is empty or
    // exceeds 64 KB is refused before allocating.
    if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || bytes == 0 || bytes > 64 * 1024)
        return {};
    // The extra zero element ends strings stored without a terminator: 10 bytes give 6 elements,
    // the last still zero.
    std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS)
        return {};
    std::wstring path(value.data());
    if (type == REG_EXPAND_SZ) {
        wchar_t expanded[MAX_PATH];
        // The returned length counts the terminator; above MAX_PATH the text did not fit, and the
        // path becomes empty.
        const DWORD length = ExpandEnvironmentStringsW(path.c_str(), expanded, MAX_PATH);
        path = length > 0 && length <= MAX_PATH ? std::wstring(expanded) : std::wstring();
    }
    return path;
}

std::wstring findFlashPlayerFile(const std::optional<package::FlashPlayerRecord>& record,
                                 const AdditionalFileLookup& additionalFile, const CLSID& classId) {
    if (record && !record->relativePath.empty() && additionalFile) {
        const std::wstring packaged = wideFromAnsi(additionalFile(record->relativePath));
        if (isControlFile(packaged)) return packaged;
    }
    return registeredControlFile(classId);
}

} // namespace lumox::mainframe
