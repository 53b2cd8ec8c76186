// A program for the Shell tests that writes a marker last: after a short wait it writes its
// working folder to "<its own path>.cwd.txt", then its arguments (the command line after the
// program) to "<its own path>.txt", and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    Sleep(500);
    std::string line = GetCommandLineA();
    std::size_t at = 0;
    if (!line.empty() && line[0] == '"') at = line.find('"', 1);
    else at = line.find(' ');
    at = at == std::string::npos ? line.size() : at + 1;
    while (at < line.size() && line[at] == ' ') ++at;

    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    if (FILE* cwd = std::fopen((std::string(self) + ".cwd.txt").c_str(), "wb")) {
        std::fputs(folder, cwd);
        std::fclose(cwd);
    }
    FILE* out = std::fopen((std::string(self) + ".txt").c_str(), "wb");
    if (out == nullptr) return 1;
    std::fputs(line.c_str() + at, out);
    std::fclose(out);
    return 0;
}
