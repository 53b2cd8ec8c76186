// The classes an application records with ActiveXObject.addObjectInfo, made without any
// registration: each entry is {DLL path, name, CLSID, LIBID}, and `new ActiveXObject(name)` makes
// the object from the DLL's own class factory. Recording a DLL loads it and redirects its import
// of LoadRegTypeLib (by name and by ordinal 162 of oleaut32.dll, each slot only while it still
// holds oleaut32's own function): a call that fails for a recorded LIBID loads the type library
// from that DLL's file instead. A DLL is loaded and patched once; recording it again adds only
// the entry. The list belongs to one engine's ActiveXObject class; its libraries are freed with it.
#pragma once

#include "framework/com/com_ptr.h"

#include <oaidl.h>

#include <string>
#include <vector>

namespace lumox {

class RegistrationFreeClasses {
public:
    RegistrationFreeClasses() = default;
    RegistrationFreeClasses(const RegistrationFreeClasses&) = delete;
    RegistrationFreeClasses& operator=(const RegistrationFreeClasses&) = delete;
    ~RegistrationFreeClasses();

    // False (nothing recorded) for a CLSID or LIBID that is not a GUID text, or a DLL that does
    // not load.
    bool add(const std::string& dll, const std::wstring& name, const std::wstring& clsid, const std::wstring& libid);

    // The object of the entry named `name` (letter case ignored), asked for IDispatch; S_FALSE
    // in `hr` when no entry has that name.
    framework::ComPtr<IDispatch> create(const std::wstring& name, HRESULT& hr) const;

private:
    struct Entry {
        std::string dll;
        std::wstring name;
        CLSID clsid;
        GUID libid;
        HMODULE module;
    };
    std::vector<Entry> entries_;
    std::vector<HMODULE> loaded_;  // one reference per DLL this list loaded
};

} // namespace lumox
