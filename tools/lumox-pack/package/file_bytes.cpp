/*
 * Each function opens one BinaryFile in binary mode and moves the whole content in a single call,
 * with an empty file counting as success.
 */
#include "tools/lumox-pack/package/file_bytes.h"

#include "shell/package/binary_file.h"

namespace lumox::pack {

std::optional<crypto::Bytes> readFileBytes(const std::string& path, std::string& error) {
    package::BinaryFile file(path, "rb");
    // A file that does not open takes size -1 and so fails the test below.
    const std::int64_t size = file ? file.size() : -1;
    crypto::Bytes bytes(size > 0 ? std::size_t(size) : 0);
    if (size < 0 || (size > 0 && !file.read(bytes.data(), bytes.size()))) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

bool writeFileBytes(const std::string& path, crypto::ByteSpan bytes) {
    package::BinaryFile file(path, "wb");
    // close() counts in the result, so a failure reported only then is not lost.
    return file && (bytes.empty() || file.write(bytes.data(), bytes.size())) && file.close();
}

} // namespace lumox::pack
