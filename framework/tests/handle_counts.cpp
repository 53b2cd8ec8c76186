/*
 * Counts the GDI, USER and kernel handles that the current process holds. countHandles asks the
 * regular Windows functions first and takes a zero as "not supported", which leads to a slower
 * way: walking Wine's GDI table, probing the possible USER handle values, or filtering the
 * system-wide handle list. The GDI and kernel fallbacks give -1 when they cannot get their data,
 * so callers must not take a negative number for a count.
 */
#include "handle_counts.h"

#include <windows.h>
#include <winternl.h>

#include <vector>

namespace {

// Wine's GDI handle table entry (its GDI_HANDLE_ENTRY): Unique is 0 for a free entry; bit 0x80
// of the type marks stock objects, which are not the process's.
struct GdiEntry {
    // Widths and order must match the table in memory: 8 + 4 + 2 + 2 + 8 = 24 bytes is the step
    // from one entry to the next.
    unsigned long long object;
    unsigned long owner;
    unsigned short fullType;
    unsigned short unique;
    unsigned long long userPointer;
};
constexpr unsigned kGdiEntries = 0x10000;
constexpr unsigned kPebGdiTableOffset = 0x94; // of a 32-bit PEB

template <class Function>
Function ntdll(const char* name) {
    // Gives null when ntdll lacks the export, so callers must test the result before calling it.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

long wineGdiCount() {
    using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = ntdll<QueryProcess>("NtQueryInformationProcess");
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return -1;
    auto* peb = reinterpret_cast<unsigned char*>(basic.PebBaseAddress);
    // The offset fits only a 32-bit process; a 64-bit PEB has another layout.
    auto* table = *reinterpret_cast<GdiEntry**>(peb + kPebGdiTableOffset);
    if (!table) return -1;
    long count = 0;
    for (unsigned i = 0; i < kGdiEntries; ++i) {
        if (table[i].unique && !(table[i].fullType & 0x80)) ++count;
    }
    return count;
}

// USER handles are (index * 2 + 0x20) with any generation in the high word.
long probedUserCount() {
    const DWORD self = GetCurrentProcessId();
    long count = 0;
    for (unsigned index = 0; index < 0x7FEE; ++index) {
        // The values run from 0x20 to 0x20 + 2 * 0x7FED = 0xFFFA, so they stay within the low word
        // and the generation is left at zero.
        auto handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x20 + 2 * index));
        DWORD process = 0;
        auto window = static_cast<HWND>(handle);
        if (IsWindow(window) && GetWindowThreadProcessId(window, &process) && process == self) ++count;
        else if (IsMenu(static_cast<HMENU>(handle))) ++count;
    }
    return count;
}

struct SystemHandle {
    USHORT process;
    USHORT backTrace;
    UCHAR type;
    UCHAR flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};

long systemListKernelCount() {
    using Query = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = ntdll<Query>("NtQuerySystemInformation");
    if (!query) return -1;
    constexpr ULONG kSystemHandleInformation = 16;
    constexpr NTSTATUS kLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
    std::vector<char> buffer(1 << 20);
    NTSTATUS status;
    ULONG needed = 0;
    // The needed size is not known beforehand and handles come and go between calls, so the buffer
    // doubles from 1 MiB until the list fits.
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
           kLengthMismatch) {
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) return -1;
    const ULONG total = *reinterpret_cast<ULONG*>(buffer.data());
    // The entries follow directly after the ULONG count.
    auto* handles = reinterpret_cast<SystemHandle*>(buffer.data() + sizeof(ULONG));
    // The entries store 16 bits of the process id, so our own is cut to the same width.
    const auto self = static_cast<USHORT>(GetCurrentProcessId());
    long count = 0;
    for (ULONG i = 0; i < total; ++i) {
        if (handles[i].process == self) ++count;
    }
    return count;
}

} // namespace

HandleCounts countHandles() {
    HandleCounts counts;
    HANDLE process = GetCurrentProcess();
    counts.gdi = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
    if (counts.gdi == 0) counts.gdi = wineGdiCount();
    counts.user = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
    if (counts.user == 0) counts.user = probedUserCount();
    DWORD kernel = 0;
    // A failed call and a count of zero both lead to the fallback, as a running process has some
    // kernel handles.
    if (GetProcessHandleCount(process, &kernel) && kernel) counts.kernel = static_cast<long>(kernel);
    else counts.kernel = systemListKernelCount();
    return counts;
}
