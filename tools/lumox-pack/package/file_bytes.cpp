#include "tools/lumox-pack/package/file_bytes.h"

#include "shell/package/binary_file.h"

#include <new>

namespace lumox::pack {

std::optional<crypto::Bytes> readFileBytes(const std::string& path, std::string& error) {
    std::string problem;
    package::BinaryFile file = package::BinaryFile::openRegularFile(path, false, &problem);
    if (!file) {
        error = path + " " + problem;
        return std::nullopt;
    }
    const std::int64_t size = file.size();
    try {
        crypto::Bytes bytes(size > 0 ? std::size_t(size) : 0);
        if (size >= 0 && (size == 0 || file.read(bytes.data(), bytes.size()))) return bytes;
    } catch (const std::bad_alloc&) {
        error = path + " is too large to read";
        return std::nullopt;
    }
    error = path + " cannot be read";
    return std::nullopt;
}

} // namespace lumox::pack
