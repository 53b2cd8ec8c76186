#include "handle_counts.h"

#include <windows.h>
#include <winternl.h>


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

// Kernel handles are multiples of 4 and Wine hands out the lowest free one, so the live handles
// lie below the first long run of unused values. Probing asks only about this process's own table;
// the system-wide handle list is never used: Wine's server can fault walking the tables of
// processes that are exiting at the same time.
long probedKernelCount() {
    constexpr UINT_PTR kStep = 4;
    constexpr UINT_PTR kGiveUpAfter = 4096; // unused values in a row that end the probe
    constexpr UINT_PTR kLimit = 0x1000000;
    long count = 0;
    UINT_PTR unused = 0;
    for (UINT_PTR value = kStep; value < kLimit && unused < kGiveUpAfter; value += kStep) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
            unused = 0;
        } else {
            ++unused;
        }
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
    if (GetProcessHandleCount(process, &kernel) && kernel) counts.kernel = static_cast<long>(kernel);
    else counts.kernel = probedKernelCount();
    return counts;
}
