/*
 * Holds the DLL's handle, the counts that decide whether it may unload, and readers for its
 * environment settings. SetModuleHandle must run before the handle is used. Settings are read
 * again on each call, not cached.
 */
#include "standin/ocx/module.h"

#include <cwchar>

namespace lumox::standin {

namespace {
HINSTANCE g_module = nullptr;
LONG g_objects = 0;
LONG g_locks = 0;
} // namespace

HINSTANCE ModuleHandle() { return g_module; }
void SetModuleHandle(HINSTANCE module) { g_module = module; }

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A cut path returns the full buffer size, so only a smaller length proves that it fitted;
        // otherwise the buffer doubles, from 260 to 520 and on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Interlocked, since threads may create and destroy objects at once; each increment needs its
// matching decrement, or the DLL never unloads.
void ObjectCreated() { InterlockedIncrement(&g_objects); }
void ObjectDestroyed() { InterlockedDecrement(&g_objects); }
void LockModule(bool lock) { lock ? InterlockedIncrement(&g_locks) : InterlockedDecrement(&g_locks); }
bool ModuleInUse() { return g_objects > 0 || g_locks > 0; }

// An unset variable and an empty one both give empty text. For 100 characters the first call
// returns 101, and the second fits and returns 100.
std::wstring EnvironmentText(const wchar_t* name) {
    std::wstring value(64, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0)
            return {};
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length); // length counts the terminator when the buffer was too small
    }
}

bool StepMustFail(const wchar_t* step) { return _wcsicmp(EnvironmentText(L"LUMOX_STANDIN_FAIL").c_str(), step) == 0; }

long MajorVersion() {
    const std::wstring text = EnvironmentText(L"LUMOX_STANDIN_VERSION");
    wchar_t* end = nullptr;
    const long major = std::wcstol(text.c_str(), &end, 10);
    // The whole text must be a number from 1 to 32767: "11" gives 11, while "11.2", "0" and
    // "40000" give 10.
    if (text.empty() || *end != L'\0' || major < 1 || major > 0x7FFF)
        return 10;
    return major;
}

} // namespace lumox::standin
