// Starting a program the way a script asks: the command line with its program path quoted
// when it holds blanks (program_path.h), the window placement the script gave, and the
// program's first top-level window.
#pragma once

#include "framework/handles/unique_handle.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::system {

// The placement arguments of run and runAndWait; none where the script gave no integer.
struct WindowPlacement {
    std::optional<std::int64_t> show;
    std::optional<std::int64_t> x, y;
    std::optional<std::int64_t> width, height;
};

struct StartedProgram {
    framework::UniqueKernelHandle process;
    framework::UniqueKernelHandle thread;
    DWORD threadId = 0;
};

// The longest command line CreateProcessA takes, without its terminator.
constexpr std::size_t kMaxCommandLine = 32766;

// The command line with its program path quoted when it holds blanks and names a file.
std::string PreparedCommandLine(const std::string& commandLine);

// CreateProcessA of the prepared line with the placement, nothing inherited, in this process's
// environment and folder, into `started`. False on failure, GetLastError() telling why.
bool StartProgram(const std::string& commandLine, const WindowPlacement& placement, StartedProgram& started);

// The first window of the thread that has no parent and lacks WS_POPUP; null when there is none.
HWND FirstFrameWindow(DWORD threadId);

} // namespace lumox::system
