#include "hostlib/system/system_calls.h"

#include <cpuid.h>
#include <cstring>
#include <x86intrin.h>

namespace lumox::system {
namespace {

SystemCalls* g_active = nullptr;

Architecture ArchitectureOf(WORD processorArchitecture) {
    switch (processorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL: return Architecture::X86;
    case PROCESSOR_ARCHITECTURE_AMD64: return Architecture::X64;
    case PROCESSOR_ARCHITECTURE_IA64: return Architecture::Itanium;
    default: return Architecture::Other;
    }
}

// The machine's processor: GetNativeSystemInfo when kernel32 has it (a 32-bit program on a
// 64-bit system sees x86 from GetSystemInfo).
Architecture MachineArchitecture() {
    using NativeInfo = void(WINAPI*)(LPSYSTEM_INFO);
    SYSTEM_INFO info{};
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const FARPROC entry = kernel != nullptr ? GetProcAddress(kernel, "GetNativeSystemInfo") : nullptr;
    if (entry != nullptr) reinterpret_cast<NativeInfo>(reinterpret_cast<void*>(entry))(&info);
    else GetSystemInfo(&info);
    return ArchitectureOf(info.wProcessorArchitecture);
}

std::optional<std::string> ProductOptions() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    char text[81] = {};
    DWORD size = 80;
    const LONG rc = RegQueryValueExA(key, "ProductType", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return std::string(text);  // up to its NUL; the spare byte ends an unterminated value
}

bool KeyExists(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

} // namespace

bool SystemCalls::openProcessToken(HANDLE& token) {
    return OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token) != 0;
}
bool SystemCalls::lookupPrivilegeValue(const char* name, LUID& luid) {
    return LookupPrivilegeValueA(nullptr, name, &luid) != 0;
}
bool SystemCalls::enablePrivilege(HANDLE token, const LUID& luid) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid = luid;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    return AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) != 0;
}
void SystemCalls::closeHandle(HANDLE handle) { CloseHandle(handle); }
bool SystemCalls::exitWindows(UINT flags) { return ExitWindowsEx(flags, 0) != 0; }
bool SystemCalls::setComputerName(const std::string& name) { return SetComputerNameA(name.c_str()) != 0; }

std::optional<VersionFacts> SystemCalls::versionFacts() {
    VersionFacts facts;
    OSVERSIONINFOEXA ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) {
        facts.productType = ex.wProductType;
        facts.suiteMask = ex.wSuiteMask;
    } else {
        ex = OSVERSIONINFOEXA{};
        ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) return std::nullopt;
        facts.extended = false;
    }
    facts.platformId = ex.dwPlatformId;
    facts.major = ex.dwMajorVersion;
    facts.minor = ex.dwMinorVersion;
    facts.build = ex.dwBuildNumber;
    facts.servicePack.assign(ex.szCSDVersion, strnlen(ex.szCSDVersion, sizeof ex.szCSDVersion));
    facts.architecture = MachineArchitecture();
    facts.serverR2 = GetSystemMetrics(SM_SERVERR2) != 0;
    if (!facts.extended) facts.productOptions = ProductOptions();
    if (facts.major == 4) facts.hasQ246009 = KeyExists("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009");
    return facts;
}

bool SystemCalls::hasCpuid() {
    // __get_cpuid_max toggles EFLAGS bit 21 first on 32-bit x86 and answers 0 without CPUID.
    return __get_cpuid_max(0, nullptr) != 0;
}
std::uint32_t SystemCalls::cpuidFeatures() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return 0;
    return d;
}
std::uint64_t SystemCalls::timeStampCounter() { return __rdtsc(); }
std::int64_t SystemCalls::performanceCounter() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}
std::int64_t SystemCalls::performanceFrequency() {
    LARGE_INTEGER frequency{};
    if (!QueryPerformanceFrequency(&frequency)) return 0;
    return frequency.QuadPart;
}
DWORD SystemCalls::processPriority() { return GetPriorityClass(GetCurrentProcess()); }
bool SystemCalls::setProcessPriority(DWORD priorityClass) {
    return SetPriorityClass(GetCurrentProcess(), priorityClass) != 0;
}
int SystemCalls::threadPriority() { return GetThreadPriority(GetCurrentThread()); }
bool SystemCalls::setThreadPriority(int priority) { return SetThreadPriority(GetCurrentThread(), priority) != 0; }
void SystemCalls::sleep(DWORD milliseconds) { Sleep(milliseconds); }

SystemCalls& ActiveSystemCalls() {
    static SystemCalls real;
    return g_active != nullptr ? *g_active : real;
}

ScopedSystemCalls::ScopedSystemCalls(SystemCalls& calls) : previous_(g_active) { g_active = &calls; }
ScopedSystemCalls::~ScopedSystemCalls() { g_active = previous_; }

} // namespace lumox::system
