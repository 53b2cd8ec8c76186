/*
 * Carries out the file operations on POSIX calls, with 64-bit positions narrowed to off_t only
 * after a range check. Length and truncation work on the descriptor beneath the C stream, so both
 * flush the stream first. Failures come back as null, an empty optional or false.
 */
#include "hostlib/streams/file_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace lumox::streams {

namespace {
std::string TemporaryFolder() {
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    }
    return "/tmp";
}
} // namespace

// The name is removed at once: the open file lives on until it is closed.
std::FILE* OpenTemporaryFile() {
    const std::string folder = TemporaryFolder();
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "~sk%X.tmp", n);
        const std::string path = folder + "/" + name;
        if (PathExists(path)) continue;
        // The "x" mode refuses an existing file, so one created since the check above is not
        // overwritten; the loop tries the next number.
        if (std::FILE* file = std::fopen(path.c_str(), "w+bx")) {
            ::unlink(path.c_str());
            return file;
        }
    }
    return nullptr;
}

bool PathExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<std::uint64_t> FilePosition(std::FILE* file) {
    const off_t position = ::ftello(file);
    if (position < 0) return std::nullopt;
    return std::uint64_t(position);
}

bool SeekFile(std::FILE* file, std::uint64_t position) {
    return position <= std::uint64_t(INT64_MAX) && ::fseeko(file, off_t(position), SEEK_SET) == 0;
}

std::optional<std::uint64_t> FileLength(std::FILE* file) {
    struct stat info;
    // Bytes still in the stream's buffer are missing from the size fstat reports.
    if (std::fflush(file) != 0 || ::fstat(::fileno(file), &info) != 0) return std::nullopt;
    return std::uint64_t(info.st_size);
}

bool TruncateFile(std::FILE* file, std::uint64_t length) {
    return std::fflush(file) == 0 && length <= std::uint64_t(INT64_MAX) &&
           ::ftruncate(::fileno(file), off_t(length)) == 0;
}

} // namespace lumox::streams
