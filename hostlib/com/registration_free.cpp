#include "hostlib/com/registration_free.h"

#include "framework/module/import_redirect.h"

#include <objbase.h>

#include <algorithm>
#include <mutex>

namespace lumox {
namespace {

using framework::ComPtr;

constexpr WORD kLoadRegTypeLibOrdinal = 162;

using LoadRegTypeLibFunction = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, ITypeLib**);

struct LibraryFile {
    GUID libid;
    std::wstring path;
};

// The redirected import has no context of its own: the recorded libraries are the process's.
std::mutex libraryFilesLock;
std::vector<LibraryFile>& LibraryFiles() {
    static std::vector<LibraryFile> files;
    return files;
}
std::vector<HMODULE>& PatchedModules() {
    static std::vector<HMODULE> modules;
    return modules;
}

LoadRegTypeLibFunction OriginalLoadRegTypeLib() {
    static const auto original = reinterpret_cast<LoadRegTypeLibFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"oleaut32.dll"), "LoadRegTypeLib")));
    return original;
}

HRESULT WINAPI RedirectedLoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, ITypeLib** library) {
    const HRESULT hr = OriginalLoadRegTypeLib()(libid, major, minor, locale, library);
    if (SUCCEEDED(hr) || library == nullptr) return hr;
    std::wstring path;
    {
        const std::lock_guard<std::mutex> held(libraryFilesLock);
        for (const LibraryFile& file : LibraryFiles()) {
            if (IsEqualGUID(file.libid, libid)) path = file.path;
        }
    }
    if (path.empty()) return hr;
    return LoadTypeLibEx(path.c_str(), REGKIND_NONE, library);
}

std::wstring ModuleFile(HMODULE module) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// Patches the module's imports of LoadRegTypeLib once per process; a module without one is
// left as it is.
void RedirectTypeLibraryLoads(HMODULE module, const GUID& libid) {
    const std::lock_guard<std::mutex> held(libraryFilesLock);
    LibraryFiles().push_back(LibraryFile{libid, ModuleFile(module)});
    std::vector<HMODULE>& patched = PatchedModules();
    if (std::find(patched.begin(), patched.end(), module) != patched.end()) return;
    patched.push_back(module);
    void* original = reinterpret_cast<void*>(OriginalLoadRegTypeLib());
    void* redirected = reinterpret_cast<void*>(&RedirectedLoadRegTypeLib);
    if (original == nullptr) return;
    framework::redirectImport(module, "oleaut32.dll", "LoadRegTypeLib", redirected, original);
    framework::redirectImportByOrdinal(module, "oleaut32.dll", kLoadRegTypeLibOrdinal, redirected, original);
}

bool SameFile(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

} // namespace

RegistrationFreeClasses::~RegistrationFreeClasses() {
    // A module freed and loaded again at the same address would be patched afresh.
    const std::lock_guard<std::mutex> held(libraryFilesLock);
    for (HMODULE module : loaded_) {
        FreeLibrary(module);
        HMODULE still = nullptr;
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCWSTR>(module), &still)) {
            std::erase(PatchedModules(), module);
        }
    }
}

bool RegistrationFreeClasses::add(const std::string& dll, const std::wstring& name, const std::wstring& clsid,
                                  const std::wstring& libid) {
    Entry entry{dll, name, {}, {}, nullptr};
    if (FAILED(CLSIDFromString(clsid.c_str(), &entry.clsid)) || FAILED(CLSIDFromString(libid.c_str(), &entry.libid))) {
        return false;
    }
    const auto known = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameFile(e.dll, dll); });
    if (known != entries_.end()) {
        entry.module = known->module;
    } else {
        entry.module = LoadLibraryA(dll.c_str());
        if (entry.module == nullptr) return false;
        loaded_.push_back(entry.module);
        RedirectTypeLibraryLoads(entry.module, entry.libid);
    }
    entries_.push_back(std::move(entry));
    return true;
}

ComPtr<IDispatch> RegistrationFreeClasses::create(const std::wstring& name, HRESULT& hr) const {
    hr = S_FALSE;
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return lstrcmpiW(e.name.c_str(), name.c_str()) == 0; });
    if (entry == entries_.end()) return nullptr;
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    const auto getClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(entry->module, "DllGetClassObject")));
    if (getClassObject == nullptr) {
        hr = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    ComPtr<IClassFactory> factory;
    hr = getClassObject(entry->clsid, IID_IClassFactory, factory.putVoid());
    if (FAILED(hr)) return nullptr;
    if (!factory) {
        hr = E_NOINTERFACE;
        return nullptr;
    }
    ComPtr<IDispatch> object;
    hr = factory->CreateInstance(nullptr, IID_IDispatch, object.putVoid());
    if (SUCCEEDED(hr) && !object) hr = E_NOINTERFACE;
    return SUCCEEDED(hr) ? std::move(object) : nullptr;
}

} // namespace lumox
