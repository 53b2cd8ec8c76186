#include "framework/module/import_redirect.h"

#include <cstring>

namespace lumox::framework {
namespace {

// The loaded image is trusted only as far as its headers say: every directory offset is checked
// against the image size before it is followed.
struct Image {
    const BYTE* base = nullptr;
    DWORD size = 0;

    template <typename T> const T* at(DWORD rva, DWORD count = 1) const {
        // Dividing the remaining space avoids the overflow that multiplying count could cause.
        // With size 0x1000 and rva 0xFF0, 16 bytes remain, so a 20-byte descriptor gives 16 / 20 =
        // 0 and is refused.
        if (rva == 0 || rva > size || count > (size - rva) / sizeof(T)) return nullptr;
        return reinterpret_cast<const T*>(base + rva);
    }
    const char* text(DWORD rva) const {
        if (rva == 0 || rva >= size) return nullptr;
        const char* s = reinterpret_cast<const char*>(base + rva);
        // A string counts only if its terminator also lies inside the image, so strcmp cannot run
        // past the end.
        return std::memchr(s, 0, size - rva) ? s : nullptr;
    }
};

bool openImage(HMODULE module, Image& image, const IMAGE_DATA_DIRECTORY*& imports) {
    if (!module) return false;
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0) return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    // The magic must match the bitness this code is built for, or the fields after it would be
    // read with the wrong layout.
    if (nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC ||
        nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
        return false;
    image = {base, nt->OptionalHeader.SizeOfImage};
    imports = &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    return true;
}

bool writeEntry(void** entry, void* value) {
    DWORD oldProtection = 0;
    // The table may lie in read-only pages, so the page is made writable for the store and then
    // gets its former protection back.
    if (!VirtualProtect(entry, sizeof(void*), PAGE_READWRITE, &oldProtection)) return false;
    *entry = value;
    DWORD ignored = 0;
    VirtualProtect(entry, sizeof(void*), oldProtection, &ignored);
    FlushInstructionCache(GetCurrentProcess(), entry, sizeof(void*));
    return true;
}

// The first import of `dllName` that `matches` takes (by its name thunk) is redirected.
template <typename Matches>
void* redirectFirst(HMODULE module, const char* dllName, void* replacement, const void* onlyFrom, Matches&& matches) {
    Image image;
    const IMAGE_DATA_DIRECTORY* directory = nullptr;
    if (!dllName || !openImage(module, image, directory)) return nullptr;
    const DWORD count = directory->Size / sizeof(IMAGE_IMPORT_DESCRIPTOR);
    const auto* descriptors = image.at<IMAGE_IMPORT_DESCRIPTOR>(directory->VirtualAddress, count);
    if (!descriptors) return nullptr;

    for (DWORD d = 0; d < count && descriptors[d].Name != 0; ++d) {
        const IMAGE_IMPORT_DESCRIPTOR& descriptor = descriptors[d];
        const char* name = image.text(descriptor.Name);
        if (!name || lstrcmpiA(name, dllName) != 0) continue;
        // The names are in the original thunks; without them (a bound, stripped image) the
        // address table has been overwritten by the loader and holds no names any more.
        const DWORD namesRva = descriptor.OriginalFirstThunk;
        for (DWORD i = 0;; ++i) {
            const auto* nameThunk = image.at<IMAGE_THUNK_DATA>(namesRva + i * sizeof(IMAGE_THUNK_DATA));
            const auto* addressThunk = image.at<IMAGE_THUNK_DATA>(descriptor.FirstThunk + i * sizeof(IMAGE_THUNK_DATA));
            if (!nameThunk || !addressThunk || nameThunk->u1.AddressOfData == 0) break;
            if (!matches(image, *nameThunk)) continue;
            auto** entry = reinterpret_cast<void**>(const_cast<IMAGE_THUNK_DATA*>(addressThunk));
            void* previous = *entry;
            if (onlyFrom && previous != onlyFrom) return nullptr;
            return writeEntry(entry, replacement) ? previous : nullptr;
        }
    }
    return nullptr;
}

} // namespace

void* redirectImport(HMODULE module, const char* dllName, const char* functionName, void* replacement,
                     const void* onlyFrom) {
    if (!functionName) return nullptr;
    return redirectFirst(module, dllName, replacement, onlyFrom, [&](const Image& image, const IMAGE_THUNK_DATA& thunk) {
        if (IMAGE_SNAP_BY_ORDINAL(thunk.u1.Ordinal)) return false;
        const DWORD rva = static_cast<DWORD>(thunk.u1.AddressOfData);
        const char* function = image.at<IMAGE_IMPORT_BY_NAME>(rva) ? image.text(rva + 2) : nullptr;
        return function && std::strcmp(function, functionName) == 0;
    });
}

void* redirectImportByOrdinal(HMODULE module, const char* dllName, WORD ordinal, void* replacement,
                              const void* onlyFrom) {
    return redirectFirst(module, dllName, replacement, onlyFrom, [&](const Image&, const IMAGE_THUNK_DATA& thunk) {
        return IMAGE_SNAP_BY_ORDINAL(thunk.u1.Ordinal) && IMAGE_ORDINAL(thunk.u1.Ordinal) == ordinal;
    });
}

} // namespace lumox::framework
