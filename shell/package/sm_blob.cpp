/*
 * Packs data into SM blobs and unpacks them again. inflateBlob checks the header and both sizes
 * first, then hands exactly the compressed bytes to inflateBounded, which treats the claimed
 * uncompressed size as an upper limit; zlib's result code finally becomes either the data or a
 * message. makeBlob writes the same layout in the other direction.
 */
#include "shell/package/sm_blob.h"

#include "shell/package/byte_reader.h"
#include "shell/package/byte_writer.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace lumox::package {
namespace {

constexpr std::size_t kHeaderSize = 16;

const char* messageForZlibError(int code) {
    switch (code) {
    case Z_BUF_ERROR: return "There was not enough room in the compress(uncompress) output buffer";
    case Z_MEM_ERROR: return "There was not enough memory for compress(uncompress)";
    case Z_DATA_ERROR: return "The compress(uncompress) input data was corrupted";
    case Z_STREAM_ERROR: return "The compress level parameter is invalid";
    default: return "Compression or uncompression failed";
    }
}

InflatedBlob failure(std::string message) { return {std::nullopt, std::move(message)}; }

// An inflate stream that is ended whatever way its user leaves.
struct InflateStream {
    // The order of these two members matters: z must be zeroed, which selects zlib's default
    // allocators, before inflateInit is run on it to set started.
    z_stream z{};
    bool started = inflateInit(&z) == Z_OK;
    ~InflateStream() {
        if (started) inflateEnd(&z);
    }
};

// zlib's one-shot uncompress with an output capacity of `capacity`, giving the same results
// (Z_BUF_ERROR when the data needs more room, Z_DATA_ERROR for a truncated stream) while the
// buffer only grows with the output actually produced.
int inflateBounded(ByteSpan stream, std::size_t capacity, Bytes& out) {
    InflateStream inflater;
    if (!inflater.started) return Z_MEM_ERROR;
    z_stream& z = inflater.z;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    // Starts with at most 64 KB whatever the capacity is. A capacity of 0 gives an empty buffer,
    // and the first round then goes straight to the spare byte.
    out.assign(std::min<std::size_t>(capacity, 64 * 1024), 0);
    std::size_t produced = 0;
    int result;
    for (;;) {
        if (produced == out.size() && out.size() < capacity) {
            // Doubles the buffer without passing the capacity. For a capacity of 300000 the sizes
            // are 65536, 131072, 262144 and then 300000.
            out.resize(out.size() > capacity / 2 ? capacity : out.size() * 2);
        }
        std::uint8_t spare;  // room for zlib to report that more output was wanted
        // True only once the output has reached the capacity. The stream's end may still be unread
        // at that point, so inflate gets one spare byte of room to finish or to show that there is
        // more.
        const bool full = produced == out.size();
        z.next_out = full ? &spare : out.data() + produced;
        z.avail_out = full ? 1 : uInt(out.size() - produced);
        const uInt before = z.avail_out;
        result = inflate(&z, Z_NO_FLUSH);
        const std::size_t made = before - z.avail_out;
        // Must come before the Z_STREAM_END check, because the call that writes the extra byte may
        // also end the stream. With 5000 bytes of data and a capacity of 4999, the last byte lands
        // in spare.
        if (full && made > 0) {
            result = Z_BUF_ERROR;
            break;
        }
        produced += made;
        // A stream that ends below the capacity is accepted, and the caller gets the bytes really
        // produced.
        if (result == Z_STREAM_END) {
            result = Z_OK;
            break;
        }
        if (result == Z_NEED_DICT) {
            // The stream asks for a preset dictionary, and there is none to give it.
            result = Z_DATA_ERROR;
            break;
        }
        if (result == Z_BUF_ERROR) {
            // No progress: the input ended before the stream did.
            result = z.avail_in == 0 ? Z_DATA_ERROR : Z_BUF_ERROR;
            break;
        }
        if (result != Z_OK) break;
        if (z.avail_in == 0 && made == 0) {
            result = Z_DATA_ERROR;
            break;
        }
    }
    out.resize(produced);
    return result;
}

} // namespace

InflatedBlob inflateBlob(ByteSpan resource) {
    // Uses <= so that at least one byte follows the header; the fixed offsets and the subtraction
    // below rely on this.
    if (resource.size() <= kHeaderSize) return failure("Bad compressed data length");
    if (resource[0] != 0x53 || resource[1] != 0x4D || resource[2] != 0x01 || resource[3] != 0x00) {
        return failure("Bad compressed data header");
    }
    ByteReader header(resource.subspan(4, 12));
    const std::uint32_t uncompressedSize = header.u32();
    const std::uint32_t compressedSize = header.u32();
    // Subtracting from the resource size cannot wrap after the check above, whereas adding 16 to a
    // huge compressedSize could where size_t has 32 bits.
    if (resource.size() - kHeaderSize < compressedSize) return failure("Bad compressed data length");

    Bytes data;
    int code;
    try {
        code = inflateBounded(resource.subspan(kHeaderSize, compressedSize), uncompressedSize, data);
    } catch (const std::bad_alloc&) {
        code = Z_MEM_ERROR;  // the data really is larger than memory allows
    }
    if (code != Z_OK) return failure(messageForZlibError(code));
    return {std::move(data), {}};
}

Bytes makeBlob(ByteSpan data) {
    // The worst-case size for this input. compress2 takes it as the room available and replaces it
    // with the size really used, to which the buffer is then cut.
    uLongf compressedSize = compressBound(uLong(data.size()));
    Bytes compressed(compressedSize);
    compress2(compressed.data(), &compressedSize, data.data(), uLong(data.size()), Z_BEST_COMPRESSION);
    compressed.resize(compressedSize);

    ByteWriter writer;
    writer.bytes(crypto::asBytes("SM"));
    writer.u16(1);
    writer.u32(std::uint32_t(data.size()));
    writer.u32(std::uint32_t(compressed.size()));
    writer.u32(std::uint32_t(crc32(0, data.data(), uInt(data.size()))));
    writer.bytes(compressed);
    return writer.take();
}

} // namespace lumox::package
