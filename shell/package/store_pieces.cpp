/*
 * Builds store images from the inside out: fileContent makes the content that entry wraps, concat
 * joins pieces in order, and store closes the root entry.
 */
#include "shell/package/store_pieces.h"

#include "shell/package/counted_text.h"
#include "shell/package/file_store_format.h"

#include <zlib.h>

#include <string_view>

namespace lumox::package::pieces {

Bytes entry(std::uint32_t kind, const std::string& name, const Bytes& content, std::int64_t sizeDelta) {
    ByteWriter w;
    w.u32(kind);
    writeCountedText(w, name);
    // The sum is made in 64 bits and then cut to 32: 10 bytes with a delta of -11 give 0xFFFFFFFF.
    w.u32(std::uint32_t(std::int64_t(content.size()) + sizeDelta));
    w.bytes(content);
    return w.take();
}

Bytes fileContent(const std::string& data, std::uint32_t crcDelta) {
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    compress(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
    // compress has set size to the length really written, so the unused worst-case room goes.
    out.resize(size);
    ByteWriter w;
    w.bytes(out);
    w.u32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()))) + crcDelta);
    return w.take();
}

Bytes store(const Bytes& root, std::optional<std::uint32_t> length, std::uint32_t marker) {
    ByteWriter w;
    w.bytes(crypto::asBytes(std::string_view(kStoreMagic, sizeof kStoreMagic)));
    w.bytes(root);
    // Measured before this field is written, so the default covers magic and root only.
    w.u32(length.value_or(std::uint32_t(w.data().size())));
    w.u32(marker);
    return w.take();
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace lumox::package::pieces
