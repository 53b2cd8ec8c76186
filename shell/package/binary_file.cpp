/*
 * Wraps one FILE pointer that a single object owns at a time; a null pointer means not open, and
 * the operations then report failure, except close(), which succeeds. Moving hands the pointer
 * over and leaves the source closed. The platform branches select a sharing mode for reading and
 * 64-bit offsets.
 */
#include "shell/package/binary_file.h"

#include <utility>

#ifdef _WIN32
#include <share.h>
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

// The result of closing is lost here, so a writer that must know its data arrived calls close()
// itself first.
BinaryFile::~BinaryFile() { close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed before the new one is taken, or its handle would leak.
        close();
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

bool BinaryFile::read(void* buffer, std::size_t size) { return readSome(buffer, size) == size; }

std::size_t BinaryFile::readSome(void* buffer, std::size_t size) {
    return file_ ? std::fread(buffer, 1, size, file_) : 0;
}

bool BinaryFile::write(const void* buffer, std::size_t size) {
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

// Measures by seeking to the end and back; if the old position can't be restored the result is -1,
// even though the end was found.
std::int64_t BinaryFile::size() {
    const std::int64_t here = tell();
    if (here < 0 || !seek(0, SEEK_END)) return -1;
    const std::int64_t end = tell();
    return seek(here) ? end : -1;
}

bool BinaryFile::close() {
    if (!file_) return true;
    const bool closed = std::fclose(file_) == 0;
    // The pointer is dropped even when fclose fails, because the stream may not be used again; the
    // destructor's second close() then does nothing.
    file_ = nullptr;
    return closed;
}

} // namespace lumox::package
