// A console program for the Shell tests; its first argument says what it does:
//   order          "to stdout\r\n" on standard output, "to stderr\r\n" on standard error, then
//                  "stdout again\r\n" on standard output, each written at once
//   bulk N         N bytes of numbered lines on standard output
//   read           reads its standard input to the end, then writes "read N bytes\r\n"
//   grandchild     starts itself with "late" (sharing its handles), writes "parent done\r\n"
//                  and ends at once
//   late           waits a second, then writes "late output\r\n"
//   nul            writes "a", a NUL byte and "b\r\n"
//   echo TEXT...   writes its command line after "echo "
// Writes go straight to the handles (no runtime buffering), so the order is the write order.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Write(DWORD which, const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(which), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Bulk(std::size_t size) {
    std::string text;
    for (std::size_t line = 0; text.size() < size; ++line) text += "line " + std::to_string(line) + "\r\n";
    text.resize(size);
    for (std::size_t at = 0; at < text.size(); at += 4096) Write(STD_OUTPUT_HANDLE, text.substr(at, 4096));
}

void ReadInput() {
    char piece[512];
    DWORD got = 0;
    std::size_t total = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), piece, sizeof piece, &got, nullptr) && got > 0) total += got;
    Write(STD_OUTPUT_HANDLE, "read " + std::to_string(total) + " bytes\r\n");
}

int StartGrandchild() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = "\"" + std::string(self) + "\" late";
    STARTUPINFOA info{};
    info.cb = sizeof info;
    info.dwFlags = STARTF_USESTDHANDLES;
    info.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    info.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    info.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &info, &started)) {
        return 1;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    Write(STD_OUTPUT_HANDLE, "parent done\r\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "order") {
        Write(STD_OUTPUT_HANDLE, "to stdout\r\n");
        Write(STD_ERROR_HANDLE, "to stderr\r\n");
        Write(STD_OUTPUT_HANDLE, "stdout again\r\n");
    } else if (mode == "bulk" && argc > 2) {
        Bulk(std::strtoul(argv[2], nullptr, 10));
    } else if (mode == "read") {
        ReadInput();
    } else if (mode == "grandchild") {
        return StartGrandchild();
    } else if (mode == "late") {
        Sleep(1000);
        Write(STD_OUTPUT_HANDLE, "late output\r\n");
    } else if (mode == "nul") {
        Write(STD_OUTPUT_HANDLE, std::string("a\0b\r\n", 5));
    } else if (mode == "echo") {
        const std::string line = GetCommandLineA();
        const std::size_t at = line.find(" echo ");
        if (at != std::string::npos) Write(STD_OUTPUT_HANDLE, line.substr(at + 6));
    } else {
        return 2;
    }
    return 0;
}
