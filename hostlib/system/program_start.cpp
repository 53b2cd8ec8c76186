#include "hostlib/system/program_start.h"

#include "hostlib/system/program_path.h"

#include <vector>

namespace lumox::system {
namespace {

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

STARTUPINFOA StartupInfo(const WindowPlacement& placement) {
    STARTUPINFOA info{};
    info.cb = sizeof info;
    if (placement.show) {
        info.wShowWindow = static_cast<WORD>(*placement.show);
        info.dwFlags |= STARTF_USESHOWWINDOW;
    }
    if (placement.x && placement.y) {
        info.dwX = static_cast<DWORD>(*placement.x);
        info.dwY = static_cast<DWORD>(*placement.y);
        info.dwFlags |= STARTF_USEPOSITION;
    }
    if (placement.width && placement.height) {
        info.dwXSize = static_cast<DWORD>(*placement.width);
        info.dwYSize = static_cast<DWORD>(*placement.height);
        info.dwFlags |= STARTF_USESIZE;
    }
    return info;
}

BOOL CALLBACK TakeFrameWindow(HWND window, LPARAM found) {
    if (!IsWindow(window) || GetParent(window) != nullptr || (GetWindowLongA(window, GWL_STYLE) & WS_POPUP) != 0) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

} // namespace

std::string PreparedCommandLine(const std::string& commandLine) { return QuoteProgramPath(commandLine, IsFile); }

bool StartProgram(const std::string& commandLine, const WindowPlacement& placement, StartedProgram& started) {
    const std::string prepared = PreparedCommandLine(commandLine);
    if (prepared.size() > kMaxCommandLine) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    // CreateProcessA may write into the line it is given.
    std::vector<char> line(prepared.begin(), prepared.end());
    line.push_back('\0');
    STARTUPINFOA info = StartupInfo(placement);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr, &info,
                        &process)) {
        return false;
    }
    started.process.reset(process.hProcess);
    started.thread.reset(process.hThread);
    started.threadId = process.dwThreadId;
    return true;
}

HWND FirstFrameWindow(DWORD threadId) {
    HWND found = nullptr;
    EnumThreadWindows(threadId, TakeFrameWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace lumox::system
