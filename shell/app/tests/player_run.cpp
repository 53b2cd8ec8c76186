/*
 * Starts child programs for the tests, waits for them and hands back their exit codes. Both ways
 * of starting pass no environment block, so the child gets this process's variables as they stand
 * at that moment, and a ChildEnvironment must be alive when the child starts. runWatched polls the
 * child's windows while it runs; runTool instead collects its output in a file. A failed start is
 * recorded as a test failure, and the caller still gets a result.
 */
#include "shell/app/tests/player_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace lumox::app::test {

std::string fromBuildTree(const char* unixPath) {
    // Wine's usual Z: drive is the Unix root, so "/b/a.exe" becomes "Z:\b\a.exe".
    std::string path = std::string("Z:") + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

void ChildEnvironment::set(const char* name, const std::string& value) {
    char old[4096];
    const DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
    // An entry without a value makes the destructor remove the variable.
    saved_.push_back({name, length && length < sizeof old ? std::optional<std::string>(old) : std::nullopt});
    SetEnvironmentVariableA(name, value.c_str());
}

ChildEnvironment::~ChildEnvironment() {
    // Undone newest first: if one name was set twice, the older entry, holding the original value,
    // is applied last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        SetEnvironmentVariableA(it->first, it->second ? it->second->c_str() : nullptr);
}

namespace {

struct WindowSearch {
    DWORD process;
    std::string className;
    bool visibleOnly;
    HWND found = nullptr;
};

// Returning TRUE goes on to the next window; FALSE ends the enumeration at the first match. An
// empty className matches any class.
BOOL CALLBACK findWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || (search->visibleOnly && !IsWindowVisible(window))) return TRUE;
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (!search->className.empty() && search->className != name) return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND windowOf(DWORD process, const std::string& className, bool visibleOnly) {
    WindowSearch search{process, className, visibleOnly};
    EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

WatchedRun runWatched(const std::string& program, const std::string& arguments,
                      const std::function<void(DWORD process)>& watch, DWORD timeoutMs) {
    WatchedRun run;
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        ADD_FAILURE() << "cannot start " << program << ": " << GetLastError();
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The 5 ms wait is both the polling interval and the test for the end, so a child that ends
    // within the first wait is never watched.
    while (WaitForSingleObject(info.hProcess, 5) != WAIT_OBJECT_0) {
        run.sawMessageBox = run.sawMessageBox || windowOf(info.dwProcessId, "#32770", true);
        run.sawVisibleWindow = run.sawVisibleWindow || windowOf(info.dwProcessId, "", true);
        if (watch) watch(info.dwProcessId);
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << program << " did not end";
            TerminateProcess(info.hProcess, 99);
            // Termination is asynchronous; without this wait the exit code could still read
            // STILL_ACTIVE instead of 99.
            WaitForSingleObject(info.hProcess, 5000);
            break;
        }
    }
    GetExitCodeProcess(info.hProcess, &run.exitCode);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return run;
}

DWORD runTool(const std::string& program, const std::string& arguments, const std::string& outputFile) {
    // The TRUE makes the file handle inheritable, which the child needs to write to it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info{};
    std::string commandLine = "\"" + program + "\" " + arguments;
    DWORD code = 255;
    if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        // After 60 seconds without an end, the code read is STILL_ACTIVE (259), so a check for 0
        // fails.
        WaitForSingleObject(info.hProcess, 60000);
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << program;
    }
    CloseHandle(out);
    return code;
}

} // namespace lumox::app::test
