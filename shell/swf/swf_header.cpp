/*
 * Decodes the start of a SWF file into a Header, with the frame size in pixels too. ReadHeader
 * takes the whole file, splits off the first 8 bytes, which are never compressed, and for CWS
 * inflates a limited part of the rest. ParseHeader then reads both pieces the same way for either
 * form. A failure returns an error text and no header.
 */
#include "shell/swf/swf_header.h"

#include "shell/swf/bit_reader.h"
#include "shell/swf/zlib_prefix.h"

namespace lumox::swf {

namespace {

HeaderResult Failure(std::string message) {
    HeaderResult result;
    result.error = std::move(message);
    return result;
}

// A pixel is 20 twips, so 0 to 11000 gives 550; a remainder is cut off toward zero.
std::int32_t TwipsToPixels(std::int32_t low, std::int32_t high) {
    // 64-bit difference: two 31-bit fields can be 2^31 - 1 apart.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(high) - low) / 20);
}

} // namespace

HeaderResult ParseHeader(std::span<const std::uint8_t> first8, std::span<const std::uint8_t> body) {
    if (first8.size() < 8)
        return Failure("not a SWF file: shorter than 8 bytes");
    const bool plain = first8[0] == 'F', compressed = first8[0] == 'C';
    if (!(plain || compressed) || first8[1] != 'W' || first8[2] != 'S')
        return Failure("not a SWF file: the signature is neither FWS nor CWS");

    Header header;
    header.compressed = compressed;
    header.version = first8[3];
    header.fileLength = static_cast<std::uint32_t>(first8[4]) | static_cast<std::uint32_t>(first8[5]) << 8 |
                        static_cast<std::uint32_t>(first8[6]) << 16 | static_cast<std::uint32_t>(first8[7]) << 24;

    BitReader bits(body);
    std::uint32_t fieldBits = 0;
    Rect& r = header.frameTwips;
    // The 5-bit width applies to all four fields, so each has at most 31 bits.
    if (!bits.readUnsigned(5, fieldBits) || !bits.readSigned(fieldBits, r.xMin) ||
        !bits.readSigned(fieldBits, r.xMax) || !bits.readSigned(fieldBits, r.yMin) ||
        !bits.readSigned(fieldBits, r.yMax))
        return Failure("SWF header truncated in the frame rectangle");
    // The rectangle is padded to a whole byte: with 15-bit fields it takes 65 bits, so the frame
    // rate starts at body[9].
    std::size_t at = bits.bytesUsed();
    if (body.size() < at + 4)
        return Failure("SWF header truncated before the frame rate and count");
    // Little-endian 8.8 fixed point: bytes 00 18 give 0x1800, which is 24 frames per second.
    header.frameRate88 = static_cast<std::uint16_t>(body[at] | body[at + 1] << 8);
    header.frameCount = static_cast<std::uint16_t>(body[at + 2] | body[at + 3] << 8);
    // Counts from the start of the uncompressed body, without the 8 leading bytes.
    header.tagsOffset = at + 4;
    header.widthPixels = TwipsToPixels(r.xMin, r.xMax);
    header.heightPixels = TwipsToPixels(r.yMin, r.yMax);

    HeaderResult result;
    result.header = header;
    return result;
}

HeaderResult ReadHeader(std::span<const std::uint8_t> file) {
    if (file.size() < 8)
        return Failure("not a SWF file: shorter than 8 bytes");
    const auto first8 = file.first(8);
    const auto rest = file.subspan(8);
    if (file[0] != 'C')
        return ParseHeader(first8, rest);
    InflatedPrefix inflated = InflatePrefix(rest, kMaxHeaderBody);
    HeaderResult result = ParseHeader(first8, inflated.bytes);
    // Corrupt data matters only if the header could not be read; damage after it is tolerated.
    if (!result.header && inflated.end == InflateEnd::Corrupt)
        return Failure("SWF header: the compressed data is corrupt");
    return result;
}

} // namespace lumox::swf
