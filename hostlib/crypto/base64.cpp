#include "hostlib/crypto/base64.h"

namespace lumox::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The sextet of each character, or -1 outside the alphabet.
struct SextetTable {
    signed char values[256];
    constexpr SextetTable() : values() {
        for (auto& v : values) v = -1;
        for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    }
};
constexpr SextetTable kSextets;

// The cast keeps characters above 0x7f from becoming negative indexes where char is signed.
int sextetOf(char c) { return kSextets.values[static_cast<unsigned char>(c)]; }

} // namespace

std::string base64Encode(ByteSpan data) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string text((data.size() + 2) / 3 * 4, '\0');
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t group = std::uint32_t(data[i]) << 16 | data[i + 1] << 8 | data[i + 2];
        *out++ = kAlphabet[(group >> 18) & 0x3f];
        *out++ = kAlphabet[(group >> 12) & 0x3f];
        *out++ = kAlphabet[(group >> 6) & 0x3f];
        *out++ = kAlphabet[group & 0x3f];
    }
    // One or two bytes are left, padded with zero bits. "f" is 0x66, so the group 0x660000 yields
    // sextets 25 and 32, giving "Zg==".
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t(data[i]) << 16;
        if (rest == 2) group |= data[i + 1] << 8;
        *out++ = kAlphabet[(group >> 18) & 0x3f];
        *out++ = kAlphabet[(group >> 12) & 0x3f];
        *out++ = rest == 2 ? kAlphabet[(group >> 6) & 0x3f] : '=';
        *out++ = '=';
    }
    return text;
}

std::optional<Bytes> base64Decode(std::string_view text, Base64LineBreaks lineBreaks) {
    Bytes out(text.size() / 4 * 3 + 2);
    std::size_t size = 0;
    std::uint32_t group = 0;
    int count = 0;    // sextets in the current group
    int padding = 0;  // '=' seen; only more '=' or skipped line breaks may follow
    for (char c : text) {
        if (lineBreaks != Base64LineBreaks::Reject && (c == '\r' || c == '\n')) continue;
        if (lineBreaks == Base64LineBreaks::SkipWhiteSpace && (c == ' ' || c == '\t')) continue;
        if (c == '=') {
            // Padding completes a group of two or three sextets, at most two of them.
            if (count + padding < 2 || ++padding > 2 || count + padding > 4) return std::nullopt;
            continue;
        }
        const int sextet = sextetOf(c);
        if (sextet < 0 || padding > 0) return std::nullopt;
        group = (group << 6) | std::uint32_t(sextet);
        if (++count == 4) {
            out[size++] = std::uint8_t(group >> 16);
            out[size++] = std::uint8_t(group >> 8);
            out[size++] = std::uint8_t(group);
            group = 0;
            count = 0;
        }
    }
    if (padding > 0 && count + padding != 4) return std::nullopt;
    if (count == 1) return std::nullopt;
    if (count == 2) out[size++] = std::uint8_t(group >> 4);
    if (count == 3) {
        out[size++] = std::uint8_t(group >> 10);
        out[size++] = std::uint8_t(group >> 2);
    }
    out.resize(size);
    return out;
}

} // namespace lumox::crypto
