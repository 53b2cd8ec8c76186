/*
 * Wraps one C stream that the object owns: the opening functions produce it, reads, writes and
 * seeks go through it, and closing, moving or destroying the object gives it up. A failed open
 * yields an empty object instead of an exception, and the other operations accept an empty object,
 * so callers test it once after opening. The guarded opens start from a Windows handle or a POSIX
 * descriptor, because the checks and creation flags they need are not available through fopen.
 * Ownership then passes from handle to descriptor to stream, and each failure path closes only the
 * outermost one reached.
 */
#include "shell/package/binary_file.h"

#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lumox::package {

BinaryFile::BinaryFile(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}

BinaryFile BinaryFile::openSharedForReading(const std::string& path) {
#ifdef _WIN32
    return BinaryFile(_fsopen(path.c_str(), "rb", _SH_DENYWR));
#else
    return BinaryFile(path, "rb");
#endif
}

#ifdef _WIN32

namespace {

// A C library stream over a handle that the stream then owns; null (and the handle closed) on failure.
std::FILE* streamOver(HANDLE handle, int flags, const char* mode) {
    // On success the descriptor owns the handle, so from here on closing the descriptor closes
    // both; CloseHandle is right only while this call has failed.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, mode);
    if (file == nullptr) _close(descriptor);
    return file;
}

} // namespace

BinaryFile BinaryFile::openRegularFile(const std::string& path, bool refuseLink, std::string* problem) {
    auto refuse = [&](const char* why) {
        if (problem) *problem = why;
        return BinaryFile();
    };
    // This look at the name gives the specific reasons; the check on the open handle below
    // decides.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return refuse("does not exist or cannot be read");
    if (refuseLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return refuse("is a symbolic link");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return refuse("is a folder");
    // With FILE_FLAG_OPEN_REPARSE_POINT a link is opened itself and not its target, so its reparse
    // attribute shows up in the check below.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | (refuseLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (handle == INVALID_HANDLE_VALUE) return refuse("cannot be read");
    // What was opened, not what the name showed a moment before.
    BY_HANDLE_FILE_INFORMATION information;
    // The order matters: `information` is filled only for a disk file, and its attributes are read
    // only after that call succeeds.
    const bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
                         !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                         !(refuseLink && (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT));
    if (!regular) {
        CloseHandle(handle);
        return refuse("is not a regular file");
    }
    // streamOver closes the handle when it fails, so it must not be closed again here.
    std::FILE* file = streamOver(handle, _O_RDONLY, "rb");
    return file ? BinaryFile(file) : refuse("cannot be read");
}

BinaryFile BinaryFile::createNew(const std::string& path) {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return BinaryFile();
    return BinaryFile(streamOver(handle, _O_WRONLY, "wb"));
}

#else

BinaryFile BinaryFile::openRegularFile(const std::string& path, bool refuseLink, std::string* problem) {
    auto refuse = [&](const char* why) {
        if (problem) *problem = why;
        return BinaryFile();
    };
    // Non-blocking, so that a FIFO is refused instead of waited on.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (refuseLink ? O_NOFOLLOW : 0));
    if (descriptor < 0) {
        // Under O_NOFOLLOW, ELOOP means that the last part of the path is a link. Without that
        // flag it means too many links along the way, hence the test of `refuseLink`.
        return refuse(errno == ELOOP && refuseLink ? "is a symbolic link"
                      : errno == ENOENT           ? "does not exist"
                      : errno == EACCES           ? "cannot be read (permission denied)"
                                                  : "cannot be read");
    }
    struct stat status;
    // fstat asks about the open descriptor, so a name replaced after the open cannot change the
    // answer.
    const char* why = ::fstat(descriptor, &status) != 0 ? "cannot be read"
                      : S_ISDIR(status.st_mode)        ? "is a folder"
                      : !S_ISREG(status.st_mode)       ? "is not a regular file"
                                                       : nullptr;
    std::FILE* file = nullptr;
    // Non-blocking mode served only the open; it is cleared so that the stream's reads behave as
    // usual.
    if (why == nullptr && ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0) {
        file = ::fdopen(descriptor, "rb");
    }
    if (file == nullptr) {
        ::close(descriptor);
        // `why` is still null when the file was regular but fcntl or fdopen failed.
        return refuse(why ? why : "cannot be read");
    }
    return BinaryFile(file);
}

BinaryFile BinaryFile::createNew(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return BinaryFile();
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) ::close(descriptor);
    return BinaryFile(file);
}

#endif

BinaryFile::~BinaryFile() { close(); }

// The source is left empty, so its destructor does not close the stream a second time.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own stream.
    if (this != &other) {
        close();
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

// A short read returns false but has still moved the position. Zero bytes succeed, even at the end
// of the file.
bool BinaryFile::read(void* buffer, std::size_t size) { return readSome(buffer, size) == size; }

std::size_t BinaryFile::readSome(void* buffer, std::size_t size) {
    return file_ ? std::fread(buffer, 1, size, file_) : 0;
}

bool BinaryFile::write(const void* buffer, std::size_t size) {
    // The stream is buffered, so a full disk may show only when close() flushes; writers need to
    // check both results.
    return file_ && std::fwrite(buffer, 1, size, file_) == size;
}

bool BinaryFile::seek(std::int64_t offset, int origin) {
    if (!file_) return false;
#ifdef _WIN32
    return _fseeki64(file_, offset, origin) == 0;
#else
    return fseeko(file_, off_t(offset), origin) == 0;
#endif
}

std::int64_t BinaryFile::tell() {
    if (!file_) return -1;
#ifdef _WIN32
    return _ftelli64(file_);
#else
    return std::int64_t(ftello(file_));
#endif
}

std::int64_t BinaryFile::size() {
    const std::int64_t here = tell();
    if (here < 0 || !seek(0, SEEK_END)) return -1;
    const std::int64_t end = tell();
    // A size whose position could not be restored counts as a failure, since the caller's next
    // read would start in the wrong place.
    return seek(here) ? end : -1;
}

bool BinaryFile::close() {
    if (!file_) return true;
    const bool closed = std::fclose(file_) == 0;
    // fclose ends the stream even when it reports an error, so the pointer is cleared either way
    // and a second close() does nothing.
    file_ = nullptr;
    return closed;
}

} // namespace lumox::package
