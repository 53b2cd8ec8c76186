// The four exports of an in-process COM server (undecorated names: see lumox-standin.def).
#include <windows.h>

#include <new>

#include "standin/ocx/class_factory.h"
#include "standin/ocx/control_window.h"
#include "standin/ocx/identifiers.h"
#include "standin/ocx/log_file.h"
#include "standin/ocx/module.h"
#include "standin/ocx/registration.h"

using namespace lumox::standin;

// The handle is stored at load because class registration and ModulePath depend on it. On detach,
// a non-null reserved means that the process is ending, and the system removes the classes itself.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        SetModuleHandle(module);
        DisableThreadLibraryCalls(module);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // FreeLibrary: window classes of a DLL outlive it unless they are unregistered.
        UnregisterWindowClasses();
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (clsid != kControlClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    // Answers with the same code as an unknown class, so only the log line tells the two apart.
    if (StepMustFail(L"classobject")) {
        WriteLog({"Error", "DllGetClassObject refused (LUMOX_STANDIN_FAIL=classobject)"});
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    ClassFactory* factory = new (std::nothrow) ClassFactory();
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(iid, object);
    // Gives up the creator's reference: after a successful query the caller's remains, and after a
    // refused one the factory goes away.
    factory->Release();
    return hr;
}

// S_FALSE keeps the DLL loaded while an object or a lock remains.
extern "C" HRESULT WINAPI DllCanUnloadNow() { return ModuleInUse() ? S_FALSE : S_OK; }

extern "C" HRESULT WINAPI DllRegisterServer() { return RegisterControlClass(); }

extern "C" HRESULT WINAPI DllUnregisterServer() { return UnregisterControlClass(); }
