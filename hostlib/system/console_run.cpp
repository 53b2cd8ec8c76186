#include "hostlib/system/console_run.h"

#include "framework/handles/unique_handle.h"
#include "hostlib/system/console_output.h"
#include "hostlib/system/program_start.h"

#include <windows.h>

#include <vector>

namespace lumox::system {
namespace {

using framework::UniqueKernelHandle;

constexpr DWORD kPieceSize = 4096;

} // namespace

std::optional<std::string> RunConsole(const std::string& commandLine) {
    const std::string prepared = PreparedCommandLine(commandLine);
    if (prepared.size() > kMaxCommandLine) return std::nullopt;

    // Only the child's ends are inheritable: the NUL device and the pipe's write end.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return std::string();
    UniqueKernelHandle reader(readEnd), writer(writeEnd);
    UniqueKernelHandle input(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                         OPEN_EXISTING, 0, nullptr));
    if (!input || !SetHandleInformation(writer.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) return std::string();

    std::vector<char> line(prepared.begin(), prepared.end());
    line.push_back('\0');
    STARTUPINFOA info{};
    info.cb = sizeof info;
    info.dwFlags = STARTF_USESTDHANDLES;
    info.hStdInput = input.get();
    info.hStdOutput = writer.get();
    info.hStdError = writer.get();
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS,
                                   nullptr, nullptr, &info, &started);
    // The child holds its own copies now: with ours closed, the pipe breaks once it and its
    // children are done with it.
    writer.reset();
    input.reset();
    if (!ok) return std::string();
    UniqueKernelHandle process(started.hProcess), thread(started.hThread);

    ConsoleOutput output;
    char piece[kPieceSize];
    DWORD got = 0;
    // A read of nothing (a child's empty write) is not the end: only the broken pipe is.
    while (ReadFile(reader.get(), piece, kPieceSize, &got, nullptr)) output.append(piece, got);
    return output.text();
}

} // namespace lumox::system
