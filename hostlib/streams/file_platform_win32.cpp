#include "hostlib/streams/file_platform.h"

#include <windows.h>
#include <io.h>

#include <cstdlib>

namespace lumox::streams {

namespace {
std::string TemporaryFolder() {
    for (const char* name : {"TMP", "TEMP"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    }
    char windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryA(windows, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length written, so the buffer is
    // unusable and the current folder serves instead.
    return n > 0 && n < MAX_PATH ? std::string(windows, n) : std::string(".");
}
} // namespace

// "D" makes the run-time library delete the file when it is closed.
std::FILE* OpenTemporaryFile() {
    const std::string folder = TemporaryFolder();
    char path[MAX_PATH];
    for (UINT n = 1; n <= 0xFFFF; ++n) {
        if (GetTempFileNameA(folder.c_str(), "~sk", n, path) == 0) return nullptr;
        if (PathExists(path)) continue;
        // The name is taken with an exclusive create first, so that two processes looking at
        // the same folder at once never share one file.
        const HANDLE taken = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (taken == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return nullptr;
        }
        CloseHandle(taken);
        return std::fopen(path, "w+bD");
    }
    return nullptr;
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<std::uint64_t> FilePosition(std::FILE* file) {
    const long long position = _ftelli64(file);
    if (position < 0) return std::nullopt;
    return std::uint64_t(position);
}

bool SeekFile(std::FILE* file, std::uint64_t position) {
    return position <= std::uint64_t(INT64_MAX) && _fseeki64(file, static_cast<__int64>(position), SEEK_SET) == 0;
}

std::optional<std::uint64_t> FileLength(std::FILE* file) {
    if (std::fflush(file) != 0) return std::nullopt;
    const long long length = _filelengthi64(_fileno(file));
    if (length < 0) return std::nullopt;
    return std::uint64_t(length);
}

bool TruncateFile(std::FILE* file, std::uint64_t length) {
    if (std::fflush(file) != 0 || length > std::uint64_t(INT64_MAX)) return false;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER current{}, target{};
    target.QuadPart = LONGLONG(length);
    // The handle's own pointer is put back afterwards; the C library keeps its position there.
    if (!SetFilePointerEx(handle, LARGE_INTEGER{}, &current, FILE_CURRENT)) return false;
    // SetEndOfFile cuts at the handle's current pointer, so the pointer has to move to the target
    // first. The result is kept until the old position is restored, which happens on failure too.
    const bool cut = SetFilePointerEx(handle, target, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
    SetFilePointerEx(handle, current, nullptr, FILE_BEGIN);
    return cut;
}

} // namespace lumox::streams
