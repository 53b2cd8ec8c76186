/*
 * Moves whole files to and from memory in binary mode. Failures come back as false or nullopt, and
 * File closes the handle on the early returns.
 */
#include "hostlib/streams/byte_file.h"

#include <cstdio>
#include <memory>
#include <new>

namespace lumox::streams {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

bool saveBytesToFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    // An empty span may have a null data pointer, so fwrite is skipped for it.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts too. It comes first
    // in the condition to close the file even after a short write, and release prevents a second
    // close.
    return std::fclose(file.release()) == 0 && written;
}

std::optional<Bytes> readBytesFromFile(const std::string& path, std::size_t maxLength) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    Bytes bytes;
    std::uint8_t chunk[65536];
    try {
        for (;;) {
            const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
            // bytes.size() never exceeds maxLength, so the subtraction cannot wrap. With a limit
            // of 69999, one full chunk leaves room for 4463 bytes, and a next read of 4464 is
            // refused.
            if (n > maxLength - bytes.size()) return std::nullopt;
            bytes.insert(bytes.end(), chunk, chunk + n);
            if (n < sizeof chunk) break;
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

} // namespace lumox::streams
