// A C library file in binary mode with 64-bit positions, closed when the object goes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace lumox::package {

class BinaryFile {
public:
    BinaryFile() = default;
    BinaryFile(const std::string& path, const char* mode);
    // Opened for reading while others may read but not write it (on Windows; elsewhere plain).
    static BinaryFile openSharedForReading(const std::string& path);
    // Opened for reading only when it is a regular file: a folder, FIFO or device is refused
    // without waiting on it, and with `refuseLink` so is a symbolic link (a reparse point on
    // Windows). On failure `problem`, when given, says why ("is a folder", ...).
    static BinaryFile openRegularFile(const std::string& path, bool refuseLink, std::string* problem = nullptr);
    // Created for writing only when nothing has the name yet, not even a dangling link:
    // O_CREAT | O_EXCL | O_NOFOLLOW, or CREATE_NEW without following a reparse point.
    static BinaryFile createNew(const std::string& path);
    ~BinaryFile();
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    explicit operator bool() const { return file_ != nullptr; }

    // Reads exactly `size` bytes or fails.
    bool read(void* buffer, std::size_t size);
    // Reads up to `size` bytes; the count read.
    std::size_t readSome(void* buffer, std::size_t size);
    bool write(const void* buffer, std::size_t size);
    bool seek(std::int64_t offset, int origin = SEEK_SET);
    std::int64_t tell();
    // The size of the file, keeping the position; -1 on failure.
    std::int64_t size();
    bool close();

private:
    explicit BinaryFile(std::FILE* file) : file_(file) {}

    std::FILE* file_ = nullptr;
};

} // namespace lumox::package
