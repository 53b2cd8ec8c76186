// A program for the player's "exec": writes its arguments, one a line, and its working folder
// into the file LUMOX_MARKER_FOLDER\<first argument>.txt, so that a test sees what was started
// and how.
#include <windows.h>

#include <cstdlib>
#include <string>

// A GUI program, so that no console is made for it.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const int argc = __argc;
    char** argv = __argv;
    char folder[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA("LUMOX_MARKER_FOLDER", folder, MAX_PATH);
    if (argc < 2 || length == 0 || length >= MAX_PATH) return 2;
    std::string text;
    for (int i = 1; i < argc; ++i) text += std::string(argv[i]) + "\n";
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    text += std::string("cwd=") + current + "\n";
    // Written under another name and then renamed, so that a reader never sees half of it.
    const std::string target = std::string(folder) + "\\" + argv[1] + ".txt";
    const std::string partial = target + ".part";
    HANDLE file = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || !MoveFileExA(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return 4;
    return 0;
}
