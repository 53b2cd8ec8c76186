/*
 * Rebuilds the encoder's string table from the codes themselves. The loop shifts bytes into a bit
 * buffer, takes one code off its low end, writes that code's string to the pixels and records a
 * new entry: the previous string plus the first byte of this one. A clear code resets the code
 * width, the fill level and the previous code. The end code, a full pixel buffer or exhausted data
 * all finish with success.
 */
#include "hostlib/image/lzw_decoder.h"

#include <array>

namespace lumox::image {
namespace {

constexpr unsigned kMaxCodes = 4096;  // 12-bit codes

} // namespace

bool DecodeLzw(std::span<const std::uint8_t> data, unsigned minimumCodeSize, std::vector<std::uint8_t>& pixels) {
    if (minimumCodeSize < 2 || minimumCodeSize > 8) return false;
    const unsigned clear = 1u << minimumCodeSize;
    const unsigned end = clear + 1;
    // Each code's string is its prefix code's string followed by `suffix`; `first` is its first byte.
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes> first{};
    std::array<std::uint8_t, kMaxCodes> stack{};
    for (unsigned i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<std::uint8_t>(i);

    unsigned codeSize = minimumCodeSize + 1;
    unsigned next = clear + 2;
    int previous = -1;
    std::size_t out = 0;
    std::uint32_t bits = 0;
    unsigned bitCount = 0;
    std::size_t at = 0;
    while (out < pixels.size()) {
        // New bytes go above the bits still waiting, since codes are packed low bit first. At most
        // 11 bits wait here, so 32 are enough.
        while (bitCount < codeSize && at < data.size()) {
            bits |= static_cast<std::uint32_t>(data[at++]) << bitCount;
            bitCount += 8;
        }
        if (bitCount < codeSize) break;  // the data ends
        const unsigned code = bits & ((1u << codeSize) - 1);
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        // Right after a clear there is no previous string, so the code must be a plain index, and
        // it adds no entry.
        if (previous < 0) {
            if (code >= clear) return false;
            pixels[out++] = static_cast<std::uint8_t>(code);
            previous = static_cast<int>(code);
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) return false;
        // The string of `code`; a code not yet in the table is the previous string plus its first byte.
        unsigned depth = 0;
        unsigned walk = code;
        if (code == next) {
            stack[depth++] = first[previous];
            walk = static_cast<unsigned>(previous);
        }
        // A prefix is a lower code than its entry, so the walk ends at a plain index. It meets the
        // bytes last to first, hence the stack.
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = static_cast<std::uint8_t>(walk);
        const std::uint8_t head = static_cast<std::uint8_t>(walk);
        while (depth > 0 && out < pixels.size()) pixels[out++] = stack[--depth];
        if (next < kMaxCodes) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = head;
            first[next] = first[previous];
            ++next;
            // With a minimum size of 2, entries start at 6 and codes have 3 bits; when next
            // reaches 8 the width becomes 4.
            if (next == (1u << codeSize) && codeSize < 12) ++codeSize;
        }
        previous = static_cast<int>(code);
    }
    return true;
}

} // namespace lumox::image
