// The system seam of SysInfo: the calls that end the session or rename the machine, the token
// calls before them, the version facts, CPUID and the counters with the priorities around the
// clock measurement. The real implementation is the default; tests install a recording one
// (ScopedSystemCalls), so that nothing ends the session for real.
#pragma once

#include "hostlib/system/windows_version_name.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::system {

class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    // OpenProcessToken(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY) of this process.
    virtual bool openProcessToken(HANDLE& token);
    // LookupPrivilegeValueA on the local system.
    virtual bool lookupPrivilegeValue(const char* name, LUID& luid);
    // AdjustTokenPrivileges with the one privilege enabled.
    virtual bool enablePrivilege(HANDLE token, const LUID& luid);
    virtual void closeHandle(HANDLE handle);
    // ExitWindowsEx(flags, 0).
    virtual bool exitWindows(UINT flags);
    virtual bool setComputerName(const std::string& name);

    // None when neither form of GetVersionExA answers.
    virtual std::optional<VersionFacts> versionFacts();

    // Whether bit 21 of EFLAGS can be toggled.
    virtual bool hasCpuid();
    // EDX of CPUID leaf 1 (bit 4: the time-stamp counter); only asked when hasCpuid().
    virtual std::uint32_t cpuidFeatures();
    virtual std::uint64_t timeStampCounter();
    virtual std::int64_t performanceCounter();
    virtual std::int64_t performanceFrequency();
    virtual DWORD processPriority();  // 0 on failure
    virtual bool setProcessPriority(DWORD priorityClass);
    virtual int threadPriority();     // THREAD_PRIORITY_ERROR_RETURN on failure
    virtual bool setThreadPriority(int priority);
    virtual void sleep(DWORD milliseconds);
};

// The calls in force: the real ones unless a ScopedSystemCalls is alive.
SystemCalls& ActiveSystemCalls();

// Puts `calls` in force for its lifetime (tests).
class ScopedSystemCalls {
public:
    explicit ScopedSystemCalls(SystemCalls& calls);
    ~ScopedSystemCalls();
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

private:
    SystemCalls* previous_;
};

} // namespace lumox::system
