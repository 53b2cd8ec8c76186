// What the Shell tests share: the helper programs' paths as Wine sees the build tree (drive Z:),
// and small file and process steps.
#pragma once

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace lumox::testing {

inline std::string WinePath(const char* unixPath) {
    std::string path = std::string("Z:") + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Waits up to `timeoutMs` for the file to exist.
inline bool WaitForFile(const std::string& path, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (FileExists(path)) return true;
        Sleep(50);
    }
    return FileExists(path);
}

} // namespace lumox::testing
