#include "framework/activex/control_module.h"

#include <objbase.h>

#include <mutex>
#include <vector>

namespace lumox::framework {

namespace {

using CanUnloadNow = HRESULT(WINAPI*)();

// Released modules whose DllCanUnloadNow said "not yet". Loaded modules are process-wide state
// (a splash thread may host a control of its own, hence the lock); the list is never destroyed,
// so that a module still in use at exit is not freed under its objects.
std::vector<UniqueModule>& pendingModules() {
    static auto* modules = new std::vector<UniqueModule>;
    return *modules;
}
std::mutex pendingLock;

// GetProcAddress gives every export one type; this gives it the export's own.
template <class Function>
Function exported(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool canUnload(HMODULE module) {
    auto canUnloadNow = exported<CanUnloadNow>(module, "DllCanUnloadNow");
    return !canUnloadNow || canUnloadNow() == S_OK;
}

} // namespace

HRESULT ControlModule::load(const std::wstring& path, std::shared_ptr<ControlModule>& module) {
    module.reset();
    // No "cannot find the file" dialog of the system for a missing or broken file.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    UniqueModule loaded(LoadLibraryW(path.c_str()));
    const DWORD error = GetLastError();
    SetErrorMode(oldMode);
    if (!loaded) return HRESULT_FROM_WIN32(error ? error : ERROR_BAD_EXE_FORMAT);
    auto getClassObject = exported<GetClassObject>(loaded.get(), "DllGetClassObject");
    if (!getClassObject) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    module.reset(new ControlModule(std::move(loaded), getClassObject));
    return S_OK;
}

ControlModule::~ControlModule() {
    if (module_ && !canUnload(module_.get())) {
        std::lock_guard<std::mutex> hold(pendingLock);
        pendingModules().push_back(std::move(module_));
    }
}

HRESULT ControlModule::getClassObject(REFCLSID classId, REFIID iid, void** object) const {
    *object = nullptr;
    return getClassObject_(classId, iid, object);
}

void ControlModule::freeUnused() {
    std::lock_guard<std::mutex> hold(pendingLock);
    auto& pending = pendingModules();
    for (auto it = pending.begin(); it != pending.end();) {
        it = canUnload(it->get()) ? pending.erase(it) : it + 1;
    }
    CoFreeUnusedLibraries();
}

} // namespace lumox::framework
