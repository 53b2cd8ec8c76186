// A control file loaded with LoadLibrary, whose class objects come from its DllGetClassObject.
// Every control created from the file holds the module; when the last one lets go, the file is
// freed as soon as its DllCanUnloadNow allows (at once, or at a later freeUnused).
#pragma once

#include "framework/handles/unique_handle.h"

#include <windows.h>

#include <memory>
#include <string>

namespace lumox::framework {

class ControlModule {
public:
    // Fails cleanly for a missing file, a file that is no DLL, and a DLL without
    // DllGetClassObject (nothing stays loaded then).
    static HRESULT load(const std::wstring& path, std::shared_ptr<ControlModule>& module);

    ControlModule(const ControlModule&) = delete;
    ControlModule& operator=(const ControlModule&) = delete;
    ~ControlModule();

    HRESULT getClassObject(REFCLSID classId, REFIID iid, void** object) const;
    HMODULE handle() const { return module_.get(); }

    // Frees the control files that were still in use when released, once they allow it, and
    // lets COM free unused registered servers.
    static void freeUnused();

private:
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    ControlModule(UniqueModule module, GetClassObject getClassObject)
        : module_(std::move(module)), getClassObject_(getClassObject) {}

    UniqueModule module_;
    GetClassObject getClassObject_;
};

} // namespace lumox::framework
