// Writes the stand-in's log file; the line format is documented at the top of standin/core/log_line.h.
#include "standin/ocx/log_file.h"

#include <windows.h>

#include "standin/core/log_line.h"
#include "standin/ocx/module.h"

namespace lumox::standin {

namespace {

// Opened, appended to and closed per line: the line is on disk before the next event, and
// several controls and processes can share one log.
void WriteLine(const std::vector<std::string>& fields) {
    const std::wstring path = EnvironmentText(L"LUMOX_STANDIN_LOG");
    if (path.empty())
        return;
    const std::string line = FormatLogLine(fields);
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

void WriteLog(const std::vector<std::string>& fields) noexcept {
    try {
        WriteLine(fields);
    } catch (...) {
        // Out of memory: the line is lost, the control goes on.
    }
}

} // namespace lumox::standin
